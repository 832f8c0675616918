// The display test's format table and the dumb-buffer geometry of a frame.
#include <gtest/gtest.h>

#include <drm_fourcc.h>

#include <cstring>
#include <set>
#include <string>

#include "lxo/formats.h"

namespace {

TEST(LxoFormats, LookupByNameAndCode) {
  EXPECT_EQ(util_format_fourcc("NV12"), DRM_FORMAT_NV12);
  EXPECT_EQ(util_format_fourcc("XB24"), DRM_FORMAT_XBGR8888);
  EXPECT_EQ(util_format_fourcc("BX30"), DRM_FORMAT_BGRX1010102);
  EXPECT_EQ(util_format_fourcc("nv12"), 0u);
  EXPECT_EQ(util_format_fourcc("NV1"), 0u);
  EXPECT_EQ(util_format_fourcc("ABCD"), 0u);
  EXPECT_EQ(util_format_info_find(0), nullptr);
  EXPECT_EQ(util_format_info_find(DRM_FORMAT_P010), nullptr);
}

// The name of every row spells its code, and every code has one row.
TEST(LxoFormats, EveryRowNamesItsCode) {
  int count = 0;
  const util_format_info* table = util_format_table(&count);
  EXPECT_EQ(count, 46);
  std::set<uint32_t> codes;
  for (int i = 0; i < count; ++i) {
    uint32_t spelled;
    std::memcpy(&spelled, table[i].name, 4);
    EXPECT_EQ(spelled, table[i].format) << table[i].name;
    EXPECT_EQ(util_format_info_find(table[i].format), &table[i]) << table[i].name;
    codes.insert(table[i].format);
  }
  EXPECT_EQ(codes.size(), 46u);
}

struct Geometry {
  const char* format;
  uint32_t width, height, pitch;
  struct {
    uint32_t width, height, bpp;
  } request;
  uint32_t pitches[3], offsets[3];
};

TEST(LxoFormats, DumbBufferGeometry) {
  static const Geometry kCases[] = {
      // Chroma rows below the luma rows, same pitch.
      {"NV12", 1920, 1080, 1920, {1920, 1620, 8}, {1920, 1920, 0}, {0, 1920 * 1080, 0}},
      {"NV21", 1921, 1081, 1984, {1921, 1621, 8}, {1984, 1984, 0}, {0, 1984 * 1081, 0}},
      {"NV61", 640, 480, 640, {640, 960, 8}, {640, 640, 0}, {0, 640 * 480, 0}},
      // Two half-pitch chroma planes.
      {"YU12", 1280, 720, 1280, {1280, 1080, 8}, {1280, 640, 640}, {0, 1280 * 720, 1280 * 720 + 640 * 360}},
      {"YV12", 1280, 720, 1344, {1280, 1080, 8}, {1344, 672, 672}, {0, 1344 * 720, 1344 * 720 + 672 * 360}},
      {"YUYV", 1280, 720, 2560, {1280, 720, 16}, {2560, 0, 0}, {0, 0, 0}},
      {"RG16", 1280, 720, 2560, {1280, 720, 16}, {2560, 0, 0}, {0, 0, 0}},
      {"BG24", 1280, 720, 3840, {1280, 720, 24}, {3840, 0, 0}, {0, 0, 0}},
      {"XR24", 1920, 1080, 7680, {1920, 1080, 32}, {7680, 0, 0}, {0, 0, 0}},
      {"BX30", 64, 2, 256, {64, 2, 32}, {256, 0, 0}, {0, 0, 0}},
  };
  for (const Geometry& c : kCases) {
    const util_format_info* info = util_format_info_find(util_format_fourcc(c.format));
    ASSERT_NE(info, nullptr) << c.format;
    const DumbRequest request = dumb_request(*info, c.width, c.height);
    EXPECT_EQ(request.width, c.request.width) << c.format;
    EXPECT_EQ(request.height, c.request.height) << c.format;
    EXPECT_EQ(request.bpp, c.request.bpp) << c.format;
    uint32_t handles[4], pitches[4], offsets[4];
    plane_layout(*info, c.height, c.pitch, 7, handles, pitches, offsets);
    for (int plane = 0; plane < 4; ++plane) {
      const bool present = plane == 0 || (plane < 3 && c.pitches[plane] != 0);
      EXPECT_EQ(handles[plane], present ? 7u : 0u) << c.format << " plane " << plane;
      EXPECT_EQ(pitches[plane], plane < 3 ? c.pitches[plane] : 0u) << c.format << " plane " << plane;
      EXPECT_EQ(offsets[plane], plane < 3 ? c.offsets[plane] : 0u) << c.format << " plane " << plane;
    }
  }
}

// Rows and bytes are counted in 64 bits: a buffer whose rows or bytes do
// not fit 32 bits is refused, not asked for with a wrapped height.
TEST(LxoFormats, DumbBufferSizesBeyond32BitsAreRefused) {
  struct Case {
    const char* format;
    uint32_t width, height;
    uint64_t rows;
    bool fits;
  };
  static const Case kCases[] = {
      {"NV12", 64, 2863311532u, 4294967298u, false},  // (h * 3) >> 1 wrapped to 2 rows in 32 bits
      {"YU12", 64, 2863311532u, 4294967298u, false},
      {"NV16", 64, 2147483649u, 4294967298u, false},  // h * 2 wrapped to 2
      {"NV12", 1, 2863311530u, 4294967295u, true},    // the last row count that fits, one byte each
      {"NV12", 2, 2863311530u, 4294967295u, false},   // ... but not two bytes each
      {"XR24", 1, 1073741823u, 1073741823u, true},    // 4294967292 bytes
      {"XR24", 1, 1073741824u, 1073741824u, false},   // 2^32 bytes
      {"XR24", 65536, 65536, 65536, false},
      {"XR24", 4096, 2160, 2160, true},
  };
  for (const Case& c : kCases) {
    const DumbRequest request = dumb_request(*util_format_info_find(util_format_fourcc(c.format)), c.width, c.height);
    EXPECT_EQ(request.rows, c.rows) << c.format << " " << c.width << "x" << c.height;
    EXPECT_EQ(request.fits, c.fits) << c.format << " " << c.width << "x" << c.height;
    EXPECT_EQ(request.height, c.fits ? c.rows : 0u) << c.format << " " << c.width << "x" << c.height;
  }
}

}  // namespace
