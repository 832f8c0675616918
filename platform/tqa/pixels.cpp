#include "pixels.h"

#include <cstring>

namespace tqa {

namespace {

inline uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void copy4(const uint8_t* in, uint8_t* out, int count) { std::memcpy(out, in, count * 4u); }

// bgra8888 <-> RGBA: the same swap both ways.
void swap_rb(const uint8_t* in, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    out[4 * i] = in[4 * i + 2];
    out[4 * i + 1] = in[4 * i + 1];
    out[4 * i + 2] = in[4 * i];
    out[4 * i + 3] = in[4 * i + 3];
  }
}

void unpack_rgb888(const uint8_t* in, uint8_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    rgba[4 * i] = in[3 * i];
    rgba[4 * i + 1] = in[3 * i + 1];
    rgba[4 * i + 2] = in[3 * i + 2];
    rgba[4 * i + 3] = 255;
  }
}

void pack_rgb888(const uint8_t* rgba, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    out[3 * i] = rgba[4 * i];
    out[3 * i + 1] = rgba[4 * i + 1];
    out[3 * i + 2] = rgba[4 * i + 2];
  }
}

// rgb565 expands by plain shifts (low bits zero) and packs by truncation.
void unpack_rgb565(const uint8_t* in, uint8_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    unsigned v = in[2 * i] | (in[2 * i + 1] << 8);
    rgba[4 * i] = static_cast<uint8_t>((v >> 11) << 3);
    rgba[4 * i + 1] = static_cast<uint8_t>(((v >> 5) & 63) << 2);
    rgba[4 * i + 2] = static_cast<uint8_t>((v & 31) << 3);
    rgba[4 * i + 3] = 255;
  }
}

void pack_rgb565(const uint8_t* rgba, uint8_t* out, int count) {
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

void yuv_to_rgba_row(const uint8_t* luma, const uint8_t* vu, uint8_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    int y = 256 * luma[i];
    int e = vu[2 * (i / 2)] - 128;
    int d = vu[2 * (i / 2) + 1] - 128;
    rgba[4 * i] = clamp8((y + 359 * e) >> 8);
    rgba[4 * i + 1] = clamp8((y - 88 * d - 183 * e) >> 8);
    rgba[4 * i + 2] = clamp8((y + 454 * d) >> 8);
    rgba[4 * i + 3] = 255;
  }
}

void rgba_to_luma_row(const uint8_t* rgba, uint8_t* luma, int count) {
  for (int i = 0; i < count; ++i) {
    int r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2];
    luma[i] = clamp8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  }
}

void rgba_to_chroma_row(const uint8_t* rgba, uint8_t* vu, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    int r = rgba[8 * i], g = rgba[8 * i + 1], b = rgba[8 * i + 2];
    vu[2 * i] = clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    vu[2 * i + 1] = clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  }
}

}  // namespace tqa
