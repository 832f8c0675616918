/*
 * Finds a buffer's row stride and total byte size by looking the format up in a table of
 * first-plane byte widths and plane kinds. It then adds the chroma planes for the YUV kinds; an
 * unknown format, or a zero or over-16384 size, gives false and leaves out untouched.
 */
#include "buffer_layout.h"

#include <system/graphics.h>

namespace {

enum class Planes { kPacked, kYv12, kSemiPlanar420 };

struct FormatRow {
  int32_t format;
  uint32_t bytes_per_pixel;  // of the first plane
  Planes planes;
};

static const FormatRow kFormats[] = {
    {HAL_PIXEL_FORMAT_RGBA_8888, 4, Planes::kPacked},
    {HAL_PIXEL_FORMAT_RGBX_8888, 4, Planes::kPacked},
    {HAL_PIXEL_FORMAT_RGB_888, 3, Planes::kPacked},
    {HAL_PIXEL_FORMAT_RGB_565, 2, Planes::kPacked},
    {HAL_PIXEL_FORMAT_BGRA_8888, 4, Planes::kPacked},
    {HAL_PIXEL_FORMAT_YCrCb_420_SP, 1, Planes::kSemiPlanar420},
    {HAL_PIXEL_FORMAT_YV12, 1, Planes::kYv12},
};

// Rows start on 16-pixel boundaries, as the YV12 layout requires.
constexpr uint32_t kRowAlign = 16;

// Rounds value up to a multiple of to: 100 to 16 gives 112.
uint32_t align_up(uint32_t value, uint32_t to) { return (value + to - 1) / to * to; }

}  // namespace

bool buffer_layout(uint32_t width, uint32_t height, int32_t format, BufferLayout* out) {
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  for (const FormatRow& row : kFormats) {
    if (row.format != format) continue;
    uint32_t stride = align_up(width, kRowAlign);
    size_t first = size_t(stride) * height * row.bytes_per_pixel;
    size_t chroma_rows = (height + 1) / 2;
    switch (row.planes) {
      case Planes::kPacked:
        out->size = first;
        break;
      case Planes::kYv12:  // V then U, each with rows of stride/2 rounded up to 16
        // Example: width 100, height 50 gives stride 112, first 5600 and 25 chroma rows;
        // align_up(56, 16) is 64, so size is 5600 + 2 * 64 * 25 = 8800.
        out->size = first + 2 * size_t(align_up(stride / 2, kRowAlign)) * chroma_rows;
        break;
      case Planes::kSemiPlanar420:  // one interleaved chroma plane
        out->size = first + size_t(stride) * chroma_rows;
        break;
    }
    out->stride = stride;
    return true;
  }
  return false;
}
