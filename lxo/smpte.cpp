#include "lxo/smpte.h"

#include <algorithm>

namespace {

// The three horizontal bands of the bars and their colour lists.
enum Band { kTop, kMiddle, kBottom, kBands };
constexpr int kColours = 8;  // the top and middle lists use the first 7

struct Rgba {
  uint8_t r, g, b, a;
};

const Rgba kRgb[kBands][kColours] = {
    {{192, 192, 192, 255}, {192, 192, 0, 255}, {0, 192, 192, 255}, {0, 192, 0, 255},
     {192, 0, 192, 255}, {192, 0, 0, 255}, {0, 0, 192, 255}, {}},
    {{0, 0, 192, 127}, {19, 19, 19, 127}, {192, 0, 192, 127}, {19, 19, 19, 127},
     {0, 192, 192, 127}, {19, 19, 19, 127}, {192, 192, 192, 127}, {}},
    {{0, 33, 76, 255}, {255, 255, 255, 255}, {50, 0, 106, 255}, {19, 19, 19, 255},
     {9, 9, 9, 255}, {19, 19, 19, 255}, {29, 29, 29, 255}, {19, 19, 19, 255}},
};

struct Yuv {
  uint8_t y, u, v;
};

// Integer BT.601 (limited range) of an 8-bit RGB colour.
constexpr Yuv to_yuv(const Rgba& c) {
  return {static_cast<uint8_t>(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16),
          static_cast<uint8_t>(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128),
          static_cast<uint8_t>(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128)};
}

Band band_of(uint32_t row, uint32_t rows) {
  if (row < rows * 6 / 9) return kTop;
  if (row < rows * 7 / 9) return kMiddle;
  return kBottom;
}

// Colour number of pixel x in a row of the band.
unsigned colour_of(uint32_t x, uint32_t width, Band band) {
  if (band != kBottom) return x * 7 / width;
  const uint32_t fifths = width * 5 / 7;
  if (x < fifths) return x * 4 / fifths;
  if (x < width * 6 / 7) {
    const uint32_t seventh = width / 7;
    // Narrower than 7 pixels the segment width is 0: the quotient counts as 0.
    return (seventh ? (x - fifths) * 3 / seventh : 0) + 4;
  }
  return 7;
}

Yuv yuv_of(uint32_t x, uint32_t width, Band band) { return to_yuv(kRgb[band][colour_of(x, width, band)]); }

// One 8-bit component placed in its field of an RGB pixel. Fields wider
// than 8 bits repeat the top bits in the low ones (0xff -> 0x3ff).
uint32_t component(uint8_t value, util_color_component field) {
  if (field.length == 0) return 0;
  const uint32_t widened = field.length <= 8 ? value >> (8 - field.length)
                                             : (uint32_t{value} << (field.length - 8)) | (value >> (16 - field.length));
  return widened << field.offset;
}

uint32_t rgb_pixel(const util_rgb_info& rgb, const Rgba& c) {
  return component(c.r, rgb.red) | component(c.g, rgb.green) | component(c.b, rgb.blue) | component(c.a, rgb.alpha);
}

void fill_smpte_rgb(const util_rgb_info& rgb, uint8_t* mem, uint32_t bytes_per_pixel, uint32_t width, uint32_t height,
                    uint32_t stride) {
  for (uint32_t row = 0; row < height; ++row, mem += stride) {
    const Band band = band_of(row, height);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t pixel = rgb_pixel(rgb, kRgb[band][colour_of(x, width, band)]);
      for (uint32_t i = 0; i < bytes_per_pixel; ++i) mem[x * bytes_per_pixel + i] = static_cast<uint8_t>(pixel >> (8 * i));
    }
  }
}

// Two pixels in four bytes sharing the chroma of the first, in the byte
// order the format's name spells (YUYV: Y0 U Y1 V).
void fill_smpte_yuv_packed(const util_yuv_info& yuv, uint8_t* mem, uint32_t width, uint32_t height, uint32_t stride) {
  const unsigned y0 = (yuv.order & YUV_YC) ? 0 : 1, y1 = y0 + 2;
  const unsigned c0 = (yuv.order & YUV_YC) ? 1 : 0, c1 = c0 + 2;
  const unsigned u_at = (yuv.order & YUV_YCbCr) ? c0 : c1, v_at = (yuv.order & YUV_YCbCr) ? c1 : c0;
  for (uint32_t row = 0; row < height; ++row, mem += stride) {
    const Band band = band_of(row, height);
    // A pair that would not fit in the row (odd width, tight pitch) is left.
    for (uint32_t x = 0; x < width && x * 2 + 4 <= stride; x += 2) {
      const Yuv first = yuv_of(x, width, band);
      const Yuv second = yuv_of(std::min(x + 1, width - 1), width, band);
      uint8_t* pair = mem + x * 2;
      pair[y0] = first.y;
      pair[y1] = second.y;
      pair[u_at] = first.u;
      pair[v_at] = first.v;
    }
  }
}

}  // namespace

void fill_smpte_yuv_planar(const util_yuv_info* yuv, uint8_t* y_mem, uint8_t* u_mem, uint8_t* v_mem, uint32_t width,
                           uint32_t height, uint32_t stride) {
  for (uint32_t row = 0; row < height; ++row, y_mem += stride) {
    const Band band = band_of(row, height);
    for (uint32_t x = 0; x < width; ++x) y_mem[x] = yuv_of(x, width, band).y;
  }
  const uint32_t chroma_rows = height / yuv->ysub;
  const uint32_t chroma_row_bytes = stride * yuv->chroma_stride / yuv->xsub;
  for (uint32_t row = 0; row < chroma_rows; ++row, u_mem += chroma_row_bytes, v_mem += chroma_row_bytes) {
    const Band band = band_of(row, chroma_rows);
    for (uint32_t x = 0; x < width; x += yuv->xsub) {
      const uint32_t at = x * yuv->chroma_stride / yuv->xsub;
      // With an odd width and a tight pitch the last sample has no room.
      if (at + yuv->chroma_stride > chroma_row_bytes) break;
      const Yuv c = yuv_of(x, width, band);
      u_mem[at] = c.u;
      v_mem[at] = c.v;
    }
  }
}

void util_fill_pattern(uint32_t format, util_pattern, void* planes[3], uint32_t width, uint32_t height,
                       uint32_t stride) {
  const util_format_info* info = util_format_info_find(format);
  if (info == nullptr) return;
  uint8_t* plane[3] = {static_cast<uint8_t*>(planes[0]), static_cast<uint8_t*>(planes[1]),
                       static_cast<uint8_t*>(planes[2])};
  const bool cb_first = info->yuv.order & YUV_YCbCr;
  switch (info->layout) {
    case BufferLayout::SemiPlanar420:
    case BufferLayout::SemiPlanar422:
      fill_smpte_yuv_planar(&info->yuv, plane[0], cb_first ? plane[1] : plane[1] + 1,
                            (info->yuv.order & YUV_YCrCb) ? plane[1] : plane[1] + 1, width, height, stride);
      break;
    case BufferLayout::Planar420:
      fill_smpte_yuv_planar(&info->yuv, plane[0], cb_first ? plane[1] : plane[2], cb_first ? plane[2] : plane[1],
                            width, height, stride);
      break;
    case BufferLayout::Packed:
      if (info->yuv.xsub != 0) {
        fill_smpte_yuv_packed(info->yuv, plane[0], width, height, stride);
      } else {
        fill_smpte_rgb(info->rgb, plane[0], info->bpp / 8, width, height, stride);
      }
      break;
  }
}
