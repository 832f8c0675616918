// The display test's pixel formats: their component layouts and the
// geometry of a dumb buffer holding one frame of each.
#pragma once

#include <cstdint>

// One colour component: its width in bits and its lowest bit in the pixel.
struct util_color_component {
  unsigned length;
  unsigned offset;
};

struct util_rgb_info {
  util_color_component red, green, blue, alpha;
};

// Component order flags of util_yuv_info.order.
enum util_yuv_order : unsigned {
  YUV_YCbCr = 1,  // Y, then Cb, then Cr
  YUV_YCrCb = 2,  // Y, then Cr, then Cb
  YUV_YC = 4,     // in a packed pair the luma byte comes first
  YUV_CY = 8,     // in a packed pair the chroma byte comes first
};

struct util_yuv_info {
  unsigned order;
  unsigned xsub, ysub;   // chroma subsampling
  unsigned chroma_stride;  // bytes between two chroma samples of one plane
};

// How a format's frame is laid out in its dumb buffer.
enum class BufferLayout {
  Packed,          // one plane
  SemiPlanar420,   // Y plane, then half-height interleaved chroma
  SemiPlanar422,   // Y plane, then full-height interleaved chroma
  Planar420,       // Y plane, then two quarter-size chroma planes
};

struct util_format_info {
  uint32_t format;  // DRM fourcc code
  const char* name;
  util_rgb_info rgb;  // all zero for YUV formats
  util_yuv_info yuv;  // all zero for RGB formats
  unsigned bpp;       // bits per pixel of the dumb-buffer request
  BufferLayout layout;
};

// The fourcc of the format named exactly (case-sensitive) `name`, or 0.
uint32_t util_format_fourcc(const char* name);

// The table row of a fourcc, or nullptr.
const util_format_info* util_format_info_find(uint32_t format);

// Every row, in search order.
const util_format_info* util_format_table(int* count);

// What the dumb-buffer request asks for a width x height frame. Its rows
// and bytes are counted in 64 bits: `fits` is false when the rows, or the
// bytes they hold, do not fit the request's and the kernel's 32-bit sizes
// (height is then 0).
struct DumbRequest {
  uint32_t width, height, bpp;
  uint64_t rows;       // the allocated height
  uint64_t row_bytes;  // width x bytes per pixel, before the pitch's alignment
  bool fits;
};
DumbRequest dumb_request(const util_format_info& info, uint32_t width, uint32_t height);

// Where each plane of a frame of `height` rows lies in a dumb buffer of
// `pitch` bytes per row; entries of planes the format lacks are 0.
void plane_layout(const util_format_info& info, uint32_t height, uint32_t pitch, uint32_t handle,
                  uint32_t handles[4], uint32_t pitches[4], uint32_t offsets[4]);
