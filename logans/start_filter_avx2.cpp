// The start filter 32 positions at a time: for each of the three head
// positions, two byte shuffles look up the masks of a byte's two halves;
// each alarm among the 32 is then confirmed in turn.
#include "logans/start_filter.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

namespace {

// The kernel ANDs exactly three positions.
static_assert(StartFilter::kWidth == 3, "the kernel ANDs three positions");

// Copies the 16 masks into both 128-bit lanes, because the AVX2 byte shuffle looks up only within
// its own lane.
__attribute__((target("avx2"))) __m256i table(const uint8_t (&masks)[16]) {
  const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks));
  return _mm256_broadcastsi128_si256(half);
}

// The 16-bit shift pulls bits from the neighbouring byte, so the 0x0f mask is needed; indices then
// stay below 16 and the shuffle returns table entries.
__attribute__((target("avx2"))) __m256i lookup(__m256i bytes, __m256i low, __m256i high) {
  const __m256i nibble = _mm256_set1_epi8(0x0f);
  const __m256i lo = _mm256_and_si256(bytes, nibble);
  const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
  return _mm256_and_si256(_mm256_shuffle_epi8(low, lo), _mm256_shuffle_epi8(high, hi));
}

__attribute__((target("avx2,bmi"))) size_t next_avx2(const StartFilter& f, const unsigned char* text, size_t from,
                                                     size_t end) {
  const __m256i low0 = table(f.low_[0]), high0 = table(f.high_[0]);
  const __m256i low1 = table(f.low_[1]), high1 = table(f.high_[1]);
  const __m256i low2 = table(f.low_[2]), high2 = table(f.high_[2]);
  const __m256i zero = _mm256_setzero_si256();
  const size_t k = f.offset_;
  size_t p = from + k;
  // The load at p + 2 reads up to p + 33, so the loop stops before any byte at or past `end`.
  for (; p + 32 + 2 <= end; p += 32) {
    const auto* at = reinterpret_cast<const __m256i*>(text + p);
    __m256i m = lookup(_mm256_loadu_si256(at), low0, high0);
    m = _mm256_and_si256(m, lookup(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p + 1)), low1, high1));
    m = _mm256_and_si256(m, lookup(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p + 2)), low2, high2));
    // Comparing with zero and inverting gives one bit per position where some head may fit, e.g.
    // lanes 0 and 5 give 0b100001.
    uint32_t alarms = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, zero)));
    // Clearing the lowest bit takes alarms in text order, so the first confirmed is the first
    // start.
    for (; alarms != 0; alarms &= alarms - 1) {
      const size_t at = p + static_cast<size_t>(__builtin_ctz(alarms)) - k;
      if (f.confirmed(text + at, end - at)) return at;
    }
  }
  // The scalar kernel finishes the fewer than 34 remaining positions.
  return next_start_scalar(f, text, p - k, end);
}

size_t (*choose())(const StartFilter&, const unsigned char*, size_t, size_t) {
  // Runs during static initialization, so the processor data is set up first.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? next_avx2 : nullptr;
}

}  // namespace

size_t (*const next_start_avx2)(const StartFilter&, const unsigned char*, size_t, size_t) = choose();

#else

// Null here, so StartFilter picks another kernel.
size_t (*const next_start_avx2)(const StartFilter&, const unsigned char*, size_t, size_t) = nullptr;

#endif
