// SMPTE bars of each family of formats at the borders of their bands and
// segments, in frames laid out as dumb buffers are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "lxo/formats.h"
#include "lxo/smpte.h"

namespace {

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;

// A frame filled with the bars, followed by guard bytes.
struct Frame {
  std::vector<uint8_t> bytes;
  size_t size;
  uint32_t pitches[4], offsets[4];

  uint8_t at(int plane, uint32_t column, uint32_t row) const {
    return bytes[offsets[plane] + row * pitches[plane] + column];
  }
  uint32_t pixel(uint32_t x, uint32_t row, int bytes_per_pixel) const {
    uint32_t value = 0;
    for (int i = bytes_per_pixel - 1; i >= 0; --i) value = value << 8 | at(0, x * bytes_per_pixel + i, row);
    return value;
  }
  bool guard_intact() const {
    for (size_t i = size; i < bytes.size(); ++i)
      if (bytes[i] != kGuard) return false;
    return true;
  }
};

Frame smpte(const char* name, uint32_t width, uint32_t height, uint32_t pitch) {
  const uint32_t format = util_format_fourcc(name);
  const util_format_info* info = util_format_info_find(format);
  Frame frame;
  frame.size = static_cast<size_t>(pitch) * dumb_request(*info, width, height).height;
  frame.bytes.assign(frame.size + kGuardBytes, kGuard);
  uint32_t handles[4];
  plane_layout(*info, height, pitch, 1, handles, frame.pitches, frame.offsets);
  uint8_t* base = frame.bytes.data();
  void* planes[3] = {base + frame.offsets[0], base + frame.offsets[1], base + frame.offsets[2]};
  util_fill_pattern(format, UTIL_PATTERN_SMPTE, planes, width, height, pitch);
  return frame;
}

struct Pixel {
  uint32_t x, row, value;
};

// 21 x 9: top rows 0-5 (colour x / 3), middle row 6, bottom rows 7-8 with
// colours 0-3 below x = 15, 4-6 at 15, 16, 17, then 7.
TEST(LxoSmpte, RgbBars) {
  struct Case {
    const char* format;
    int bytes_per_pixel;
    std::vector<Pixel> pixels;
  };
  const Case kCases[] = {
      {"AR24",
       4,
       {{0, 0, 0xFFC0C0C0},   // grey
        {2, 5, 0xFFC0C0C0},
        {3, 5, 0xFFC0C000},   // yellow
        {6, 0, 0xFF00C0C0},   // cyan
        {20, 0, 0xFF0000C0},  // blue
        {0, 6, 0x7F0000C0},   // middle: blue at alpha 127
        {3, 6, 0x7F131313},
        {18, 6, 0x7FC0C0C0},
        {0, 7, 0xFF00214C},   // in-phase
        {4, 8, 0xFFFFFFFF},   // super white
        {8, 8, 0xFF32006A},   // quadrature
        {15, 7, 0xFF090909},
        {16, 7, 0xFF131313},
        {17, 7, 0xFF1D1D1D},
        {18, 7, 0xFF131313}}},
      // Blue in the low bits, red in the high ones.
      {"RG16", 2, {{0, 0, 0xC618}, {3, 0, 0xC600}, {20, 0, 0x0018}, {4, 7, 0xFFFF}}},
      // Red in the low byte.
      {"BG24", 3, {{0, 0, 0xC0C0C0}, {3, 0, 0x00C0C0}, {20, 0, 0xC00000}, {0, 7, 0x4C2100}}},
      // Alpha in the low bits.
      {"RA12", 2, {{0, 0, 0xCCCF}, {0, 6, 0x00C7}}},
      // 8-bit colours widened to 10 bits, 2-bit alpha.
      {"AR30", 4, {{0, 0, 3u << 30 | 771u << 20 | 771u << 10 | 771u}, {0, 6, 1u << 30 | 771u}}},
  };
  for (const Case& c : kCases) {
    const Frame frame = smpte(c.format, 21, 9, 21 * c.bytes_per_pixel + 4);
    for (const Pixel& p : c.pixels)
      EXPECT_EQ(frame.pixel(p.x, p.row, c.bytes_per_pixel), p.value) << c.format << " at " << p.x << "," << p.row;
    EXPECT_TRUE(frame.guard_intact()) << c.format;
  }
}

// 28 x 18: luma top rows 0-11 (colour x / 4), middle 12-13, bottom 14-17
// (x / 5 below 20; 4, 4, 5, 6 at 20-23; then 7). Chroma rows: top 0-5,
// middle 6, bottom 7-8.
struct Luma {
  uint32_t x, row;
  uint8_t y;
};
const Luma kLuma[] = {{0, 0, 181},   {3, 11, 181}, {4, 0, 162},  {8, 0, 132},  {12, 0, 113}, {16, 0, 84},
                      {20, 0, 66},   {27, 0, 35},  {0, 12, 35},  {4, 13, 32},  {24, 12, 181}, {0, 14, 40},
                      {5, 14, 235},  {10, 17, 39}, {15, 14, 32}, {20, 14, 24}, {21, 14, 24}, {22, 14, 32},
                      {23, 14, 41},  {24, 14, 32}, {27, 17, 32}};

struct Chroma {
  uint32_t x, row;
  uint8_t u, v;
};
const Chroma kChroma[] = {{0, 0, 128, 128}, {4, 5, 44, 142},  {8, 0, 157, 44},  {26, 0, 212, 115},
                          {0, 6, 212, 115}, {4, 6, 128, 128}, {8, 6, 184, 199}, {16, 6, 157, 44}, {0, 7, 152, 111},
                          {10, 8, 167, 142}, {26, 7, 128, 128}};

TEST(LxoSmpte, SemiPlanarAndPlanarBars) {
  struct Case {
    const char* format;
    int u_plane, v_plane;
    uint32_t u_byte, v_byte;  // byte of pixel x's chroma: x * step / 2 + this
    uint32_t step;
  };
  static const Case kCases[] = {
      {"NV12", 1, 1, 0, 1, 2},
      {"NV21", 1, 1, 1, 0, 2},
      {"YU12", 1, 2, 0, 0, 1},
      {"YV12", 2, 1, 0, 0, 1},
  };
  for (const Case& c : kCases) {
    const Frame frame = smpte(c.format, 28, 18, 32);
    for (const Luma& p : kLuma) EXPECT_EQ(frame.at(0, p.x, p.row), p.y) << c.format << " at " << p.x << "," << p.row;
    for (const Chroma& p : kChroma) {
      EXPECT_EQ(frame.at(c.u_plane, p.x * c.step / 2 + c.u_byte, p.row), p.u) << c.format << " U " << p.x << "," << p.row;
      EXPECT_EQ(frame.at(c.v_plane, p.x * c.step / 2 + c.v_byte, p.row), p.v) << c.format << " V " << p.x << "," << p.row;
    }
    EXPECT_TRUE(frame.guard_intact()) << c.format;
  }
}

// NV16 keeps full-height chroma: its bands follow the luma rows.
TEST(LxoSmpte, FullHeightChroma) {
  const Frame frame = smpte("NV16", 28, 18, 28);
  EXPECT_EQ(frame.at(1, 4, 11), 44);
  EXPECT_EQ(frame.at(1, 0, 12), 212);
  EXPECT_EQ(frame.at(1, 0, 14), 152);
  EXPECT_EQ(frame.at(1, 1, 17), 111);
  EXPECT_TRUE(frame.guard_intact());
}

// 10 wide: colours 0, 0, 1, 2, 2, 3, ... so the pair at x = 2 holds a
// yellow and a cyan pixel and takes the yellow's chroma.
TEST(LxoSmpte, PackedBars) {
  struct Case {
    const char* format;
    uint8_t pair[4];
  };
  static const Case kCases[] = {
      {"YUYV", {162, 44, 132, 142}},
      {"YVYU", {162, 142, 132, 44}},
      {"UYVY", {44, 162, 142, 132}},
      {"VYUY", {142, 162, 44, 132}},
  };
  for (const Case& c : kCases) {
    const Frame frame = smpte(c.format, 10, 9, 20);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.at(0, 4 + i, 0), c.pair[i]) << c.format << " byte " << i;
    EXPECT_TRUE(frame.guard_intact()) << c.format;
  }
}

// Below 7 pixels the last bottom segments have no width: their division
// counts as 0, so those pixels take bottom colour 4.
TEST(LxoSmpte, NarrowFramesTakeBottomColourFour) {
  const Frame rgb = smpte("XR24", 6, 9, 24);
  EXPECT_EQ(rgb.pixel(4, 8, 4), 0x090909u);
  EXPECT_EQ(rgb.pixel(5, 8, 4), 0x131313u);
  const Frame nv12 = smpte("NV12", 6, 18, 6);
  EXPECT_EQ(nv12.at(0, 4, 17), 24);
  for (const char* format : {"XR24", "RG24", "NV12", "NV16", "YU12", "YUYV", "UYVY"}) {
    for (uint32_t width = 1; width < 7; ++width) EXPECT_TRUE(smpte(format, width, 9, 32).guard_intact()) << format;
  }
}

// An odd width in a pitch that leaves no room for its last chroma sample
// or pixel pair: nothing is written past the frame.
TEST(LxoSmpte, OddWidthsStayInsideTightPitches) {
  for (const char* format : {"NV12", "NV21", "NV61", "YU12", "YV12"}) {
    EXPECT_TRUE(smpte(format, 5, 2, 5).guard_intact()) << format;
  }
  const Frame packed = smpte("YUYV", 5, 2, 10);
  EXPECT_TRUE(packed.guard_intact());
  EXPECT_EQ(packed.at(0, 0, 0), 181);
}

}  // namespace
