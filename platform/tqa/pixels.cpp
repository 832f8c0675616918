#include "pixels.h"

#include <cstring>

#include "wide_rows.h"

namespace tqa {

namespace {

inline uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Sixteen lanes of 16-bit numbers and of bytes.
using Signed16 = int16_t __attribute__((vector_size(32)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Pairs16 = uint16_t __attribute__((vector_size(32)));

// Each lane held to 0..255, as bytes. (Vectors go by reference: their
// passing by value differs between processors.)
inline Bytes16 clamp_bytes(const Signed16& v) {
  Signed16 low = v & ~(v >> 15);
  Signed16 over = (255 - low) >> 15;
  return __builtin_convertvector((low & ~over) | (over & 255), Bytes16);
}

// Sixteen pixels from their four channels, interleaved R, G, B, A.
inline void store_rgba(Bytes16 r, Bytes16 g, Bytes16 b, Bytes16 a, uint8_t* out) {
  Bytes32 rg = __builtin_shufflevector(r, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23, 8, 24, 9, 25, 10,
                                       26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  Bytes32 ba = __builtin_shufflevector(b, a, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23, 8, 24, 9, 25, 10,
                                       26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  Pairs16 low = reinterpret_cast<Pairs16>(rg), high = reinterpret_cast<Pairs16>(ba);
  Pairs16 first = __builtin_shufflevector(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  Pairs16 second = __builtin_shufflevector(low, high, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + sizeof first, &second, sizeof second);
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

// The sums are those of the formulas with 256 * Y split off, so that every
// term fits 16 bits: (256 Y + 359 E) >> 8 = Y + E + (103 E >> 8),
// (256 Y - 88 D - 183 E) >> 8 = Y - E + ((73 E - 88 D) >> 8) and
// (256 Y + 454 D) >> 8 = Y + 2 D + (-58 D >> 8). `count` is even: YUV
// rectangles have even widths. Sixteen pixels a step, the rest one pair at
// a time.
TQA_WIDE_ROWS void yuv_to_rgba_row(const uint8_t* luma, const uint8_t* vu, uint8_t* rgba, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    Bytes16 luma_bytes, pairs;
    std::memcpy(&luma_bytes, luma + i, 16);
    std::memcpy(&pairs, vu + i, 16);
    Signed16 y = __builtin_convertvector(luma_bytes, Signed16);
    Signed16 e = __builtin_convertvector(
                     __builtin_shufflevector(pairs, pairs, 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14),
                     Signed16) -
                 128;
    Signed16 d = __builtin_convertvector(
                     __builtin_shufflevector(pairs, pairs, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15),
                     Signed16) -
                 128;
    Signed16 r = y + e + ((e * 103) >> 8);
    Signed16 g = y - e + ((e * 73 - d * 88) >> 8);
    Signed16 b = y + 2 * d + ((d * -58) >> 8);
    store_rgba(clamp_bytes(r), clamp_bytes(g), clamp_bytes(b), Bytes16{} + 255, rgba + 4 * i);
  }
  for (int j = i / 2; j < count / 2; ++j) {
    int e = vu[2 * j] - 128;
    int d = vu[2 * j + 1] - 128;
    for (int k = 0; k < 2; ++k) {
      int y = luma[2 * j + k];
      uint8_t* px = rgba + 8 * j + 4 * k;
      px[0] = clamp8(y + e + ((103 * e) >> 8));
      px[1] = clamp8(y - e + ((73 * e - 88 * d) >> 8));
      px[2] = clamp8(y + 2 * d + ((-58 * d) >> 8));
      px[3] = 255;
    }
  }
}

// The sums fit 16 bits (luma: at most 56228; chroma: within +-28688) and
// land inside 16..235 and 16..240, so they need no clamping.
TQA_WIDE_ROWS void rgba_to_luma_row(const uint8_t* rgba, uint8_t* luma, int count) {
  for (int i = 0; i < count; ++i) {
    uint16_t r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2];
    luma[i] = static_cast<uint8_t>((static_cast<uint16_t>(66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  }
}

TQA_WIDE_ROWS void rgba_to_chroma_row(const uint8_t* rgba, uint8_t* vu, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    int16_t r = rgba[8 * i], g = rgba[8 * i + 1], b = rgba[8 * i + 2];
    vu[2 * i] = static_cast<uint8_t>((static_cast<int16_t>(112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    vu[2 * i + 1] = static_cast<uint8_t>((static_cast<int16_t>(-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  }
}

}  // namespace tqa
