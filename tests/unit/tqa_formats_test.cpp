// The accelerator tests' format table, patterns and checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tqa/formats.h"
#include "tqa/test_manager.h"

namespace {

// A code can have a name but 0 bytes per pixel (9, yv16) or no name but a size (10). The call
// returns 0 even for codes it reports as unsupported.
TEST(TqaFormats, NamesAndBytesPerPixel) {
  struct Case {
    int code;
    const char* name;  // nullptr: reported unsupported, name left as it was
    float bpp;
  };
  static const Case kCases[] = {
      {1, "rgba8888", 4}, {2, "rgbx8888", 4}, {3, "rgb888", 3},   {4, "rgb565", 2},    {5, "bgra8888", 4},
      {6, "RGBA4444", 2}, {7, "BGR888", 3},   {8, "nv16", 2},     {9, "yv16", 0},      {10, nullptr, 2},
      {11, "yv12", 1.5},  {12, "nv61", 2},    {13, "yv61", 2},    {14, nullptr, 0},    {15, "yv21", 1.5},
      {17, "nv21", 1.5},  {21, "nv12", 1.5},  {22, "nv12", 1.5},  {23, "nv12_10", 1.875}, {0, nullptr, 0},
      {24, nullptr, 0},
  };
  for (const Case& c : kCases) {
    // The buffer is preset so that an unsupported code shows up as the buffer being left
    // untouched.
    char name[kFormatNameSize] = "keep";
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_string_by_format(name, c.code), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(name), c.name ? c.name : "keep") << c.code;
    EXPECT_EQ(out, c.name ? "" : "Is unsupport format now,please fix\n") << c.code;
    EXPECT_EQ(get_bpp_from_format(c.code), c.bpp) << c.code;
  }
  // A null name buffer is refused with -22 instead of 0.
  EXPECT_EQ(get_string_by_format(nullptr, 1), -22);
}

// The size is width × height × bytes per pixel. For example 3840·2160·1.875 = 15552000,
// 1280·720·1.5 = 1382400 and 3840·2160·4 = 33177600. Format 9, with 0 bytes per pixel, gives 0.
TEST(TqaFormats, ImageSizes) {
  EXPECT_EQ(get_buf_size_by_w_h_f(3840, 2160, 23), 15552000);
  EXPECT_EQ(get_buf_size_by_w_h_f(1280, 720, 11), 1382400);
  EXPECT_EQ(get_buf_size_by_w_h_f(1280, 720, 9), 0);
  EXPECT_EQ(get_buf_size_by_w_h_f(1280, 720, 4), 1843200);
  EXPECT_EQ(get_buf_size_by_w_h_f(3840, 2160, 1), 33177600);
}

// Counts of each byte value in a buffer.
std::vector<int> histogram(const std::vector<uint8_t>& bytes) {
  // 256 counters indexed by byte value, so every uint8_t has a slot.
  std::vector<int> counts(256);
  for (uint8_t b : bytes) ++counts[b];
  return counts;
}

// For the 4:2:0 format 17 the first size/1.5 = 921600 bytes (luma) become 128, and the rest splits
// evenly into a 64 band and a 32 band of 230400 bytes each. For the 4:2:2 case the luma is size/2
// = 921600 and the bands are 460800 each.
TEST(TqaFormats, Patterns) {
  std::vector<uint8_t> yuv420(1382400, 7);
  draw_src_buffer(yuv420.data(), static_cast<int>(yuv420.size()), 1.5f, 17);
  std::vector<int> counts = histogram(yuv420);
  EXPECT_EQ(counts[128], 921600);
  EXPECT_EQ(counts[64], 230400);
  EXPECT_EQ(counts[32], 230400);
  EXPECT_EQ(yuv420[921599], 128);
  EXPECT_EQ(yuv420[921600], 64);

  std::vector<uint8_t> yuv422(1843200);
  draw_src_buffer(yuv422.data(), static_cast<int>(yuv422.size()), 2.0f, 12);
  counts = histogram(yuv422);
  EXPECT_EQ(counts[128], 921600);
  EXPECT_EQ(counts[64], 460800);
  EXPECT_EQ(counts[32], 460800);

  // Only the given size is written: the fourth byte keeps its 9. With fewer bytes than one 4-byte
  // pixel, all of them are 0.
  std::vector<uint8_t> tiny = {9, 9, 9, 9};
  draw_src_buffer(tiny.data(), 3, 4.0f, 1);
  EXPECT_EQ(tiny, (std::vector<uint8_t>{0, 0, 0, 9}));
  draw_src_buffer(tiny.data(), 4, 1.5f, 17);  // bands cross: no 64 band
  EXPECT_EQ(tiny, (std::vector<uint8_t>{128, 128, 32, 32}));

  // For 4- and 2-byte formats each whole pixel gets bytes alternating 0 and 0xFF, and the leftover
  // bytes of a partial pixel are 0. The 3-byte format instead repeats 255, 0, 0 right up to the
  // end.
  std::vector<uint8_t> words(10, 9);
  draw_src_buffer(words.data(), 10, 4.0f, 5);
  EXPECT_EQ(words, (std::vector<uint8_t>{0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}));
  std::vector<uint8_t> rgb(7, 9);
  draw_src_buffer(rgb.data(), 7, 3.0f, 3);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255}));
  std::vector<uint8_t> halfwords(5, 9);
  draw_src_buffer(halfwords.data(), 5, 2.0f, 4);
  EXPECT_EQ(halfwords, (std::vector<uint8_t>{0, 0xFF, 0, 0xFF, 0}));
  std::vector<uint8_t> grey(3, 9);
  draw_src_buffer(grey.data(), 3, 1.5f, 21);
  EXPECT_EQ(grey, (std::vector<uint8_t>{128, 128, 128}));
}

// make_crc_table must run before buffer_crc. 0xCADBBE3D is the bitwise complement of the standard
// CRC-32 of "abc" (0x352441C2), and empty input returns 0xFFFFFFFF: the register starts at all
// ones and is not inverted at the end.
TEST(TqaFormats, Checksum) {
  make_crc_table();
  EXPECT_EQ(buffer_crc("abc", 3), 0xCADBBE3Du);
  EXPECT_EQ(buffer_crc("", 0), 0xFFFFFFFFu);
}

}  // namespace
