// The blit record's address words.
#include <gtest/gtest.h>

#include <VelnorTqa.h>

#include <cstring>

namespace {

// Copies the 32-bit word at a byte offset in the record, whatever its alignment.
uint32_t word_at(const tqa_info& info, size_t offset) {
  uint32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&info) + offset, 4);
  return value;
}

TEST(TqaRecord, AddressRoundTrips) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  int pixel = 0;
  tqa_set_address(&info, &pixel);
  EXPECT_EQ(tqa_get_address(&info), &pixel);
  tqa_set_address(&info, nullptr);
  // After a null address is set, the words at byte offsets 4 and 8 must read zero.
  EXPECT_EQ(word_at(info, 4), 0u);
  EXPECT_EQ(word_at(info, 8), 0u);
}

}  // namespace
