// Splitting the regulator list into names.
#include <gtest/gtest.h>

#include <string>

#include "sys/voltage.h"

namespace {

// The text is passed writable. Line feeds separate names, and the empty line between vdd_gpu and
// vdd_log yields no name, so three names come out in order.
TEST(VddNames, LinesInOrderWithoutEmptyOnes) {
  std::string text = "vdd_arm\nvdd_gpu\n\nvdd_log\n";
  VddList list;
  split_vdd_names(&text[0], &list);
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list.names[0], "vdd_arm");
  EXPECT_STREQ(list.names[1], "vdd_gpu");
  EXPECT_STREQ(list.names[2], "vdd_log");
}

// Of 300 lines only the first 255 are kept, the last being vdd_254. Splitting an empty string into
// the same list then sets count back to 0.
TEST(VddNames, AtMost255NamesAreKept) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "vdd_" + std::to_string(i) + "\n";
  VddList list;
  split_vdd_names(&text[0], &list);
  ASSERT_EQ(list.count, 255);
  EXPECT_STREQ(list.names[254], "vdd_254");
  std::string empty;
  split_vdd_names(&empty[0], &list);
  EXPECT_EQ(list.count, 0);
}

}  // namespace
