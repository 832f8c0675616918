/*
 * Holds the display test's pixel-format table and the arithmetic that turns one table row into a
 * dumb-buffer request and then into per-plane offsets. Lookups by name or fourcc scan kFormats
 * from the top and return the first matching row. dumb_request runs before allocation and gives
 * the height and bpp to ask the kernel for. plane_layout runs after it, because it needs the pitch
 * the kernel chose. It then divides that one buffer, under a single handle, into the planes of the
 * row's layout, each following the one before.
 */
#include "lxo/formats.h"

#include <drm_fourcc.h>

#include <cstdint>
#include <cstring>

namespace {

using L = BufferLayout;

// RGB layouts as {length, offset} of red, green, blue, alpha.
constexpr util_rgb_info rgb(unsigned rl, unsigned ro, unsigned gl, unsigned go, unsigned bl, unsigned bo,
                            unsigned al = 0, unsigned ao = 0) {
  // Fields go in util_rgb_info order: red, green, blue, alpha. Alpha defaults to {0, 0} for the X
  // formats, so XRGB8888's rgb(8, 16, 8, 8, 8, 0) puts red at bits 16-23, green at 8-15 and blue
  // at 0-7, with no alpha.
  return {{rl, ro}, {gl, go}, {bl, bo}, {al, ao}};
}

// Each row fills only its RGB or its YUV half; the other half is these all-zero values.
constexpr util_rgb_info kNoRgb = {};
constexpr util_yuv_info kNoYuv = {};

// Searched in this order: the first row of a name or code wins.
const util_format_info kFormats[] = {
    // Packed YUV 4:2:2
    {DRM_FORMAT_UYVY, "UYVY", kNoRgb, {YUV_YCbCr | YUV_CY, 2, 2, 2}, 16, L::Packed},
    {DRM_FORMAT_VYUY, "VYUY", kNoRgb, {YUV_YCrCb | YUV_CY, 2, 2, 2}, 16, L::Packed},
    {DRM_FORMAT_YUYV, "YUYV", kNoRgb, {YUV_YCbCr | YUV_YC, 2, 2, 2}, 16, L::Packed},
    {DRM_FORMAT_YVYU, "YVYU", kNoRgb, {YUV_YCrCb | YUV_YC, 2, 2, 2}, 16, L::Packed},
    // Semi-planar YUV
    {DRM_FORMAT_NV12, "NV12", kNoRgb, {YUV_YCbCr, 2, 2, 2}, 8, L::SemiPlanar420},
    {DRM_FORMAT_NV21, "NV21", kNoRgb, {YUV_YCrCb, 2, 2, 2}, 8, L::SemiPlanar420},
    {DRM_FORMAT_NV16, "NV16", kNoRgb, {YUV_YCbCr, 2, 1, 2}, 8, L::SemiPlanar422},
    {DRM_FORMAT_NV61, "NV61", kNoRgb, {YUV_YCrCb, 2, 1, 2}, 8, L::SemiPlanar422},
    // Planar YUV
    {DRM_FORMAT_YUV420, "YU12", kNoRgb, {YUV_YCbCr, 2, 2, 1}, 8, L::Planar420},
    {DRM_FORMAT_YVU420, "YV12", kNoRgb, {YUV_YCrCb, 2, 2, 1}, 8, L::Planar420},
    // RGB 16 bpp
    {DRM_FORMAT_ARGB4444, "AR12", rgb(4, 8, 4, 4, 4, 0, 4, 12), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_XRGB4444, "XR12", rgb(4, 8, 4, 4, 4, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_ABGR4444, "AB12", rgb(4, 0, 4, 4, 4, 8, 4, 12), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_XBGR4444, "XB12", rgb(4, 0, 4, 4, 4, 8), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_RGBA4444, "RA12", rgb(4, 12, 4, 8, 4, 4, 4, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_RGBX4444, "RX12", rgb(4, 12, 4, 8, 4, 4), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_BGRA4444, "BA12", rgb(4, 4, 4, 8, 4, 12, 4, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_BGRX4444, "BX12", rgb(4, 4, 4, 8, 4, 12), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_ARGB1555, "AR15", rgb(5, 10, 5, 5, 5, 0, 1, 15), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_XRGB1555, "XR15", rgb(5, 10, 5, 5, 5, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_ABGR1555, "AB15", rgb(5, 0, 5, 5, 5, 10, 1, 15), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_XBGR1555, "XB15", rgb(5, 0, 5, 5, 5, 10), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_RGBA5551, "RA15", rgb(5, 11, 5, 6, 5, 1, 1, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_RGBX5551, "RX15", rgb(5, 11, 5, 6, 5, 1), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_BGRA5551, "BA15", rgb(5, 1, 5, 6, 5, 11, 1, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_BGRX5551, "BX15", rgb(5, 1, 5, 6, 5, 11), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_RGB565, "RG16", rgb(5, 11, 6, 5, 5, 0), kNoYuv, 16, L::Packed},
    {DRM_FORMAT_BGR565, "BG16", rgb(5, 0, 6, 5, 5, 11), kNoYuv, 16, L::Packed},
    // RGB 24 bpp
    {DRM_FORMAT_BGR888, "BG24", rgb(8, 0, 8, 8, 8, 16), kNoYuv, 24, L::Packed},
    {DRM_FORMAT_RGB888, "RG24", rgb(8, 16, 8, 8, 8, 0), kNoYuv, 24, L::Packed},
    // RGB 32 bpp
    {DRM_FORMAT_ARGB8888, "AR24", rgb(8, 16, 8, 8, 8, 0, 8, 24), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_XRGB8888, "XR24", rgb(8, 16, 8, 8, 8, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_ABGR8888, "AB24", rgb(8, 0, 8, 8, 8, 16, 8, 24), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_XBGR8888, "XB24", rgb(8, 0, 8, 8, 8, 16), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_RGBA8888, "RA24", rgb(8, 24, 8, 16, 8, 8, 8, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_RGBX8888, "RX24", rgb(8, 24, 8, 16, 8, 8), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_BGRA8888, "BA24", rgb(8, 8, 8, 16, 8, 24, 8, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_BGRX8888, "BX24", rgb(8, 8, 8, 16, 8, 24), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_ARGB2101010, "AR30", rgb(10, 20, 10, 10, 10, 0, 2, 30), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_XRGB2101010, "XR30", rgb(10, 20, 10, 10, 10, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_ABGR2101010, "AB30", rgb(10, 0, 10, 10, 10, 20, 2, 30), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_XBGR2101010, "XB30", rgb(10, 0, 10, 10, 10, 20), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_RGBA1010102, "RA30", rgb(10, 22, 10, 12, 10, 2, 2, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_RGBX1010102, "RX30", rgb(10, 22, 10, 12, 10, 2), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_BGRA1010102, "BA30", rgb(10, 2, 10, 12, 10, 22, 2, 0), kNoYuv, 32, L::Packed},
    {DRM_FORMAT_BGRX1010102, "BX30", rgb(10, 2, 10, 12, 10, 22), kNoYuv, 32, L::Packed},
};

}  // namespace

// The comparison is exact and case-sensitive, so "XB24" gives DRM_FORMAT_XBGR8888 and "xb24" gives
// 0. `name` must not be null, because it goes straight to strcmp.
uint32_t util_format_fourcc(const char* name) {
  for (const util_format_info& info : kFormats) {
    if (std::strcmp(info.name, name) == 0) return info.format;
  }
  return 0;
}

// The pointer is into the static table, so it stays valid for the life of the program.
const util_format_info* util_format_info_find(uint32_t format) {
  for (const util_format_info& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

// The count comes from the array's size, so adding a row updates it with no other change.
const util_format_info* util_format_table(int* count) {
  *count = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
  return kFormats;
}

// Example: 1920x1080 NV12 gives rows 1620 and row_bytes 1920. NV16 gives rows 2160. XR24 (32 bpp)
// gives rows 1080 and row_bytes 7680. The 32-bit height request therefore carries the chroma
// planes as extra rows of luma width.
DumbRequest dumb_request(const util_format_info& info, uint32_t width, uint32_t height) {
  uint64_t rows = height;
  switch (info.layout) {
    case L::SemiPlanar420:
    case L::Planar420:
      // Multiplying by 3 before the shift keeps the half rows exact when the height is even. An
      // odd height rounds down: 1081 gives 3243 >> 1 = 1621.
      rows = (rows * 3) >> 1;
      break;
    case L::SemiPlanar422:
      rows *= 2;
      break;
    case L::Packed:
      break;
  }
  // Bits are rounded up to whole bytes: 16 bpp gives 2, 24 gives 3, 32 gives 4.
  const uint64_t row_bytes = uint64_t{width} * ((info.bpp + 7) / 8);
  // The product rows x row_bytes is tested by division, so the test itself cannot overflow. A
  // width of 0 (row_bytes 0) passes whenever the rows alone fit.
  const bool fits = rows <= UINT32_MAX && (row_bytes == 0 || rows <= UINT32_MAX / row_bytes);
  return {width, fits ? static_cast<uint32_t>(rows) : 0, info.bpp, rows, row_bytes, fits};
}

// Every plane uses the one handle. Example: YU12 with height 1080 and pitch 1920 gives offsets[1]
// = 2073600 and chroma pitches of 960. It gives offsets[2] = 2073600 + 960 * 1080 / 2 = 2592000.
void plane_layout(const util_format_info& info, uint32_t height, uint32_t pitch, uint32_t handle,
                  uint32_t handles[4], uint32_t pitches[4], uint32_t offsets[4]) {
  // Clearing all four slots first leaves 0 in every plane the layout below does not set.
  for (int i = 0; i < 4; ++i) handles[i] = pitches[i] = offsets[i] = 0;
  handles[0] = handle;
  pitches[0] = pitch;
  switch (info.layout) {
    case L::SemiPlanar420:
    case L::SemiPlanar422:
      handles[1] = handle;
      pitches[1] = pitch;
      offsets[1] = pitch * height;
      break;
    case L::Planar420:
      handles[1] = handles[2] = handle;
      // An odd pitch rounds down here, and offsets[2] below uses the same halved value.
      pitches[1] = pitches[2] = pitch / 2;
      offsets[1] = pitch * height;
      offsets[2] = offsets[1] + (pitch / 2) * height / 2;
      break;
    case L::Packed:
      break;
  }
}
