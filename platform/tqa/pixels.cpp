#include "pixels.h"

#include <cstring>

#include "lanes.h"

namespace tqa {

namespace {

// Sixteen pixels as their colour channels.
struct Channels {
  U8x16 r, g, b;
};

// Sixteen pixels from four channels, interleaved in that order.
TQA_ROW_HELPER void interleave(U8x16 first, U8x16 second, U8x16 third, U8x16 fourth, uint8_t* out) {
  U8x32 low = __builtin_shufflevector(first, second, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23, 8, 24,
                                        9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  U8x32 high = __builtin_shufflevector(third, fourth, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23, 8, 24,
                                         9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  U16x16 a = reinterpret_cast<U16x16>(low), b = reinterpret_cast<U16x16>(high);
  U16x16 head = __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  U16x16 tail = __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + sizeof head, &tail, sizeof tail);
}

TQA_ROW_HELPER void store_rgba(const Channels& c, uint8_t* out) { interleave(c.r, c.g, c.b, U8x16{} + 255, out); }
TQA_ROW_HELPER void store_bgra(const Channels& c, uint8_t* out) { interleave(c.b, c.g, c.r, U8x16{} + 255, out); }
TQA_ROW_HELPER void store_rgb565(const Channels& c, uint8_t* out) {
  U16x16 r = __builtin_convertvector(c.r, U16x16), g = __builtin_convertvector(c.g, U16x16),
          b = __builtin_convertvector(c.b, U16x16);
  U16x16 words = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  std::memcpy(out, &words, sizeof words);
}

// Sixteen pixels of a luma row and their eight (V, U) pairs. The sums are
// those of the formulas with 256 * Y split off, so that every term fits 16
// bits: (256 Y + 359 E) >> 8 = Y + E + (103 E >> 8),
// (256 Y - 88 D - 183 E) >> 8 = Y - E + ((73 E - 88 D) >> 8) and
// (256 Y + 454 D) >> 8 = Y + 2 D + (-58 D >> 8).
TQA_ROW_HELPER void yuv_channels(const uint8_t* luma, const uint8_t* vu, Channels& out) {
  U8x16 luma_bytes, pairs;
  std::memcpy(&luma_bytes, luma, sizeof luma_bytes);
  std::memcpy(&pairs, vu, sizeof pairs);
  I16x16 y = __builtin_convertvector(luma_bytes, I16x16);
  I16x16 e =
      __builtin_convertvector(__builtin_shufflevector(pairs, pairs, 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14),
                              I16x16) -
      128;
  I16x16 d =
      __builtin_convertvector(__builtin_shufflevector(pairs, pairs, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15),
                              I16x16) -
      128;
  out.r = clamp_bytes(y + e + ((e * 103) >> 8));
  out.g = clamp_bytes(y - e + ((e * 73 - d * 88) >> 8));
  out.b = clamp_bytes(y + 2 * d + ((d * -58) >> 8));
}

// Sixteen pixels of four bytes (RGBA, or BGRA with kRed 16 and kBlue 0) as
// their colour channels, in 16-bit lanes.
template <int kRed, int kBlue>
TQA_ROW_HELPER void word_channels(const uint8_t* pixels, I16x16& r, I16x16& g, I16x16& b) {
  U32x8 first, second;
  std::memcpy(&first, pixels, sizeof first);
  std::memcpy(&second, pixels + sizeof first, sizeof second);
  auto channel = [&](int shift, I16x16& out) {
    U16x8 low = __builtin_convertvector((first >> shift) & 0xFF, U16x8);
    U16x8 high = __builtin_convertvector((second >> shift) & 0xFF, U16x8);
    out = reinterpret_cast<I16x16>(
        __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  };
  channel(kRed, r);
  channel(8, g);
  channel(kBlue, b);
}

// Sixteen rgb565 pixels as their colour channels, expanded by plain shifts.
TQA_ROW_HELPER void rgb565_channels(const uint8_t* pixels, I16x16& r, I16x16& g, I16x16& b) {
  U16x16 words;
  std::memcpy(&words, pixels, sizeof words);
  r = reinterpret_cast<I16x16>((words >> 11) << 3);
  g = reinterpret_cast<I16x16>(((words >> 5) & 63) << 2);
  b = reinterpret_cast<I16x16>((words & 31) << 3);
}

// Sixteen pixels of kBytes bytes, read as channels by Read, into their luma (BT.601 limited range) and, unless
// vu is nullptr, the (V, U) pairs of the eight even pixels. The sums fit 16
// bits (luma: at most 56228; chroma: within +-28688) and land inside 16..235
// and 16..240, so they need no clamping.
template <void (*Read)(const uint8_t*, I16x16&, I16x16&, I16x16&)>
TQA_ROW_HELPER void yuv16(const uint8_t* pixels, uint8_t* luma, uint8_t* vu) {
  I16x16 r, g, b;
  Read(pixels, r, g, b);
  U16x16 ur = reinterpret_cast<U16x16>(r), ug = reinterpret_cast<U16x16>(g), ub = reinterpret_cast<U16x16>(b);
  U16x16 y = ((ur * 66 + ug * 129 + ub * 25 + 128) >> 8) + 16;
  U8x16 luma_bytes = __builtin_convertvector(y, U8x16);
  std::memcpy(luma, &luma_bytes, sizeof luma_bytes);
  if (vu == nullptr) return;
  I16x16 v = ((r * 112 - g * 94 - b * 18 + 128) >> 8) + 128;
  I16x16 u = ((r * -38 - g * 74 + b * 112 + 128) >> 8) + 128;
  // Lane 2k of v and u is the pair of pixels 2k and 2k + 1.
  I16x16 pairs = __builtin_shufflevector(v, u, 0, 16, 2, 18, 4, 20, 6, 22, 8, 24, 10, 26, 12, 28, 14, 30);
  U8x16 pair_bytes = __builtin_convertvector(pairs, U8x16);
  std::memcpy(vu, &pair_bytes, sizeof pair_bytes);
}

// A row of `count` pixels of kBytes bytes into luma and, unless vu is
// nullptr, (V, U) pairs, sixteen a step; the last ones through copies a
// whole step long.
template <int kBytes, void (*Read)(const uint8_t*, I16x16&, I16x16&, I16x16&)>
TQA_ROW_HELPER void to_yuv_row(const uint8_t* pixels, uint8_t* luma, uint8_t* vu, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) yuv16<Read>(pixels + kBytes * i, luma + i, vu == nullptr ? nullptr : vu + i);
  if (i == count) return;
  uint8_t last_pixels[16 * kBytes] = {}, last_luma[16], last_pairs[16];
  std::memcpy(last_pixels, pixels + kBytes * i, static_cast<size_t>(count - i) * kBytes);
  yuv16<Read>(last_pixels, last_luma, last_pairs);
  std::memcpy(luma + i, last_luma, count - i);
  if (vu != nullptr) std::memcpy(vu + i, last_pairs, count - i);
}

TQA_WIDE_ROWS void bgra_to_yuv_row(const uint8_t* pixels, uint8_t* luma, uint8_t* vu, int count) {
  to_yuv_row<4, word_channels<16, 0>>(pixels, luma, vu, count);
}

TQA_WIDE_ROWS void rgb565_to_yuv_row(const uint8_t* pixels, uint8_t* luma, uint8_t* vu, int count) {
  to_yuv_row<2, rgb565_channels>(pixels, luma, vu, count);
}

// A row of `count` YUV pixels (even: YUV rectangles have even widths) into
// pixels of kBytes bytes, sixteen a step; the last ones through copies a
// whole step long.
template <int kBytes, void (*Store)(const Channels&, uint8_t*)>
TQA_ROW_HELPER void yuv_row(const uint8_t* luma, const uint8_t* vu, uint8_t* out, int count) {
  Channels c;
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    yuv_channels(luma + i, vu + i, c);
    Store(c, out + i * kBytes);
  }
  if (i == count) return;
  uint8_t last_luma[16] = {}, last_pairs[16] = {}, last[16 * kBytes];
  std::memcpy(last_luma, luma + i, count - i);
  std::memcpy(last_pairs, vu + i, count - i);
  yuv_channels(last_luma, last_pairs, c);
  Store(c, last);
  std::memcpy(out + i * kBytes, last, static_cast<size_t>(count - i) * kBytes);
}

TQA_WIDE_ROWS void yuv_to_bgra_row(const uint8_t* luma, const uint8_t* vu, uint8_t* out, int count) {
  yuv_row<4, store_bgra>(luma, vu, out, count);
}

TQA_WIDE_ROWS void yuv_to_rgb565_row(const uint8_t* luma, const uint8_t* vu, uint8_t* out, int count) {
  yuv_row<2, store_rgb565>(luma, vu, out, count);
}

void copy4(const uint8_t* in, uint8_t* out, int count) { std::memcpy(out, in, count * 4u); }

// Pixels of four bytes are handled as little-endian words (R the low byte
// of an RGBA pixel), which every target of the engine is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels as little-endian words");

inline uint32_t word_at(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// bgra8888 <-> RGBA: the same swap both ways.
TQA_WIDE_ROWS void swap_rb(const uint8_t* in, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t v = word_at(in + 4 * i);
    uint32_t px = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    std::memcpy(out + 4 * i, &px, sizeof px);
  }
}

TQA_WIDE_ROWS void unpack_rgb888(const uint8_t* in, uint8_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t px = in[3 * i] | in[3 * i + 1] << 8 | in[3 * i + 2] << 16 | 0xFF000000u;
    std::memcpy(rgba + 4 * i, &px, sizeof px);
  }
}

TQA_WIDE_ROWS void pack_rgb888(const uint8_t* rgba, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    out[3 * i] = rgba[4 * i];
    out[3 * i + 1] = rgba[4 * i + 1];
    out[3 * i + 2] = rgba[4 * i + 2];
  }
}

// rgb565 expands by plain shifts (low bits zero) and packs by truncation.
TQA_WIDE_ROWS void unpack_rgb565(const uint8_t* in, uint8_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t v = in[2 * i] | in[2 * i + 1] << 8;
    uint32_t px = ((v >> 11) << 3) | (((v >> 5) & 63) << 10) | ((v & 31) << 19) | 0xFF000000u;
    std::memcpy(rgba + 4 * i, &px, sizeof px);
  }
}

TQA_WIDE_ROWS void pack_rgb565(const uint8_t* rgba, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    unsigned v = ((rgba[4 * i] >> 3) << 11) | ((rgba[4 * i + 1] >> 2) << 5) | (rgba[4 * i + 2] >> 3);
    out[2 * i] = static_cast<uint8_t>(v);
    out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
}

struct RgbConverters {
  int code;
  UnpackRow unpack;
  PackRow pack;
};

// rgbx8888 keeps its fourth byte as it is both ways.
const RgbConverters kRgbConverters[] = {
    {1, copy4, copy4},
    {2, copy4, copy4},
    {3, unpack_rgb888, pack_rgb888},
    {4, unpack_rgb565, pack_rgb565},
    {5, swap_rb, swap_rb},
};

const RgbConverters* find_converters(int code) {
  for (const RgbConverters& c : kRgbConverters)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace

UnpackRow rgb_unpacker(int code) {
  const RgbConverters* c = find_converters(code);
  return c ? c->unpack : nullptr;
}

PackRow rgb_packer(int code) {
  const RgbConverters* c = find_converters(code);
  return c ? c->pack : nullptr;
}

TQA_WIDE_ROWS void yuv_to_rgba_row(const uint8_t* luma, const uint8_t* vu, uint8_t* rgba, int count) {
  yuv_row<4, store_rgba>(luma, vu, rgba, count);
}

YuvRow yuv_converter(int code) {
  switch (code) {
    case 1: case 2: return yuv_to_rgba_row;
    case 4: return yuv_to_rgb565_row;
    case 5: return yuv_to_bgra_row;
    default: return nullptr;
  }
}

TQA_WIDE_ROWS void rgba_to_yuv_row(const uint8_t* rgba, uint8_t* luma, uint8_t* vu, int count) {
  to_yuv_row<4, word_channels<0, 16>>(rgba, luma, vu, count);
}

ToYuvRow to_yuv_converter(int code) {
  switch (code) {
    case 1: case 2: return rgba_to_yuv_row;
    case 4: return rgb565_to_yuv_row;
    case 5: return bgra_to_yuv_row;
    default: return nullptr;
  }
}

}  // namespace tqa
