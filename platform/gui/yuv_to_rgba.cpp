/*
 * Converts buffer pixels to tightly packed RGBA. YV12 goes through a per-pixel BT.601 conversion,
 * and RGBA/RGBX 8888 rows are copied without their stride padding.
 */
#include "yuv_to_rgba.h"

#include <system/graphics.h>

#include <algorithm>
#include <cstring>

namespace {

// Adding 0.5 before truncation rounds to nearest, and the value is clamped to 0..255.
uint8_t clamp_byte(float value) {
  return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value + 0.5f)));
}

void yv12_to_rgba(const uint8_t* pixels, int width, int height, int stride, uint8_t* out) {
  // Same rounding as the allocator's YV12 layout: stride 112 gives 56, rounded up to 64.
  int chroma_stride = (stride / 2 + 15) / 16 * 16;
  const uint8_t* v_plane = pixels + size_t(stride) * height;
  const uint8_t* u_plane = v_plane + size_t(chroma_stride) * ((height + 1) / 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float luma = 1.164f * (pixels[size_t(y) * stride + x] - 16);
      // One chroma sample covers a 2x2 block, so row and column are halved.
      size_t c = size_t(y / 2) * chroma_stride + x / 2;
      float u = u_plane[c] - 128.0f, v = v_plane[c] - 128.0f;
      uint8_t* px = out + (size_t(y) * width + x) * 4;
      px[0] = clamp_byte(luma + 1.596f * v);
      px[1] = clamp_byte(luma - 0.813f * v - 0.391f * u);
      px[2] = clamp_byte(luma + 2.018f * u);
      px[3] = 255;
    }
  }
}

}  // namespace

bool buffer_to_rgba(const uint8_t* pixels, int width, int height, int stride, int format,
                    std::vector<uint8_t>* rgba) {
  // Sized and zeroed before the format check, so an unknown format leaves a zeroed vector and
  // returns false.
  rgba->assign(size_t(width) * height * 4, 0);
  switch (format) {
    case HAL_PIXEL_FORMAT_YV12:
      yv12_to_rgba(pixels, width, height, stride, rgba->data());
      return true;
    case HAL_PIXEL_FORMAT_RGBA_8888:
    case HAL_PIXEL_FORMAT_RGBX_8888:
      for (int y = 0; y < height; ++y) {
        std::memcpy(rgba->data() + size_t(y) * width * 4, pixels + size_t(y) * stride * 4,
                    size_t(width) * 4);
      }
      return true;
    default:
      return false;
  }
}
