// The start filter 16 positions at a time with NEON (ARM's SIMD, present on
// every aarch64 processor and on the armeabi-v7a ABI): for each of the three
// head positions, two table look-ups find the masks of a byte's two halves;
// each alarm is then confirmed as by the other forms.
// Chosen when the program is built for it: ARM has no run-time check to make.
#include "logans/start_filter.h"

#if defined(__ARM_NEON) && defined(__GNUC__)

#include <arm_neon.h>

namespace {

static_assert(StartFilter::kWidth == 3, "the kernel ANDs three positions");

// table[index] for each of the 16 lanes (index < 16).
uint8x16_t look_up(uint8x16_t table, uint8x16_t index) {
#if defined(__aarch64__)
  return vqtbl1q_u8(table, index);
#else
  // ARMv7 looks up 8 lanes at a time in a table of at most 32 bytes.
  const uint8x8x2_t halves = {{vget_low_u8(table), vget_high_u8(table)}};
  return vcombine_u8(vtbl2_u8(halves, vget_low_u8(index)), vtbl2_u8(halves, vget_high_u8(index)));
#endif
}

uint8x16_t masks(const unsigned char* at, uint8x16_t low, uint8x16_t high) {
  const uint8x16_t bytes = vld1q_u8(at);
  return vandq_u8(look_up(low, vandq_u8(bytes, vdupq_n_u8(0x0f))), look_up(high, vshrq_n_u8(bytes, 4)));
}

size_t next_neon(const StartFilter& f, const unsigned char* text, size_t from, size_t end) {
  const uint8x16_t low0 = vld1q_u8(f.low_[0]), high0 = vld1q_u8(f.high_[0]);
  const uint8x16_t low1 = vld1q_u8(f.low_[1]), high1 = vld1q_u8(f.high_[1]);
  const uint8x16_t low2 = vld1q_u8(f.low_[2]), high2 = vld1q_u8(f.high_[2]);
  const size_t k = f.offset_;
  size_t p = from + k;
  for (; p + 16 + 2 <= end; p += 16) {
    uint8x16_t m = masks(text + p, low0, high0);
    m = vandq_u8(m, masks(text + p + 1, low1, high1));
    m = vandq_u8(m, masks(text + p + 2, low2, high2));
    // Each lane becomes 0xff when some head may be there, then each lane
    // one nibble of a 64-bit word, lane 0 lowest.
    const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(vtstq_u8(m, m)), 4);
    for (uint64_t alarms = vget_lane_u64(vreinterpret_u64_u8(nibbles), 0); alarms != 0;) {
      const unsigned lane = static_cast<unsigned>(__builtin_ctzll(alarms)) / 4;
      const size_t at = p + lane - k;
      if (f.confirmed(text + at, end - at)) return at;
      alarms &= ~(uint64_t{0xf} << (4 * lane));
    }
  }
  return next_start_scalar(f, text, p - k, end);
}

}  // namespace

size_t (*const next_start_neon)(const StartFilter&, const unsigned char*, size_t, size_t) = next_neon;

#else

size_t (*const next_start_neon)(const StartFilter&, const unsigned char*, size_t, size_t) = nullptr;

#endif
