// The blit record's byte layout and what Autotest_common puts into it.
#include <gtest/gtest.h>

#include <VelnorTqa.h>

#include <cstring>

namespace {

// memcpy reads the four bytes at any offset without assuming alignment, and gives them in host
// byte order.
uint32_t word_at(const tqa_info& info, size_t offset) {
  uint32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&info) + offset, 4);
  return value;
}

// The expected offsets are fd at 0, the seven rect words from 20 to 44, blend at 52, rotation at
// 60 (TQA_ROT270 stored as 7) and flag at 72. Zeroing first and then finding exactly 11 non-zero
// words shows that no assignment wrote anywhere else. The record is 604 bytes.
TEST(TqaRecord, FieldsSitAtTheirOffsets) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  info.fd = 11;
  info.rect = {1, 2, 3, 4, 5, 6, 17};
  info.blend = 0xFF0105;
  info.rotation = TQA_ROT270;
  info.flag = 1;
  static const struct {
    size_t offset;
    uint32_t value;
  } kWords[] = {{0, 11}, {20, 1}, {24, 2}, {28, 3}, {32, 4}, {36, 5}, {40, 6}, {44, 17}, {52, 0xFF0105}, {60, 7}, {72, 1}};
  for (const auto& w : kWords) EXPECT_EQ(word_at(info, w.offset), w.value) << w.offset;
  int other = 0;
  for (size_t offset = 0; offset < sizeof info; offset += 4) other += word_at(info, offset) != 0;
  EXPECT_EQ(other, 11);
  EXPECT_EQ(sizeof(tqa_info), 604u);
}

// The address occupies the eight bytes at offsets 4 to 11, and setting null clears both words.
TEST(TqaRecord, AddressRoundTrips) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  int pixel = 0;
  tqa_set_address(&info, &pixel);
  EXPECT_EQ(tqa_get_address(&info), &pixel);
  tqa_set_address(&info, nullptr);
  EXPECT_EQ(word_at(info, 4), 0u);
  EXPECT_EQ(word_at(info, 8), 0u);
}

}  // namespace
