// The load thread's copy request, byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "lxo/ddr_load.h"

namespace {

TEST(LxoDdrLoad, CopyRequestBytes) {
  const tqa_blit_req request = load_copy_request(7, 9, 320, 4096);
  uint8_t bytes[216];
  static_assert(sizeof request == sizeof bytes, "216 bytes");
  std::memcpy(bytes, &request, sizeof bytes);
  // Offset -> little-endian value and width in bytes; every other byte is 0.
  const std::map<size_t, std::pair<uint32_t, int>> kFields = {
      {4, {7, 4}},        {12, {1310720, 4}}, {20, {320, 2}},  {22, {4096, 2}},  {28, {320, 2}},
      {30, {4096, 2}},    {36, {9, 4}},       {44, {1310720, 4}}, {52, {320, 2}}, {54, {4096, 2}},
      {60, {320, 2}},     {62, {4096, 2}},    {110, {319, 2}}, {114, {4095, 2}}, {196, {1, 1}},
      {204, {0x80000521, 4}},
  };
  for (size_t offset = 0; offset < sizeof bytes;) {
    const auto field = kFields.find(offset);
    if (field == kFields.end()) {
      EXPECT_EQ(bytes[offset], 0) << "byte " << offset;
      ++offset;
      continue;
    }
    uint32_t value = 0;
    for (int i = field->second.second - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    EXPECT_EQ(value, field->second.first) << "field at " << offset;
    offset += field->second.second;
  }
}

// The copy request holds the buffers' height in 16 bits: 511 is the
// highest level, and levels whose 32-bit row count would wrap are refused.
TEST(LxoDdrLoad, LevelRowsFitTheRequest) {
  const struct {
    uint32_t level;
    bool fits;
    uint32_t rows;
  } kCases[] = {{0, true, 0},      {1, true, 128},           {32, true, 4096},        {511, true, 65408},
                {512, false, 0},   {513, false, 0},          {33554432, false, 0},    {UINT32_MAX, false, 0}};
  for (const auto& c : kCases) {
    uint32_t rows = 7;
    EXPECT_EQ(load_rows(c.level, &rows), c.fits) << c.level;
    EXPECT_EQ(rows, c.rows) << c.level;
  }
}

}  // namespace
