// sys_set refuses codes that are not -sys-set operations before touching
// anything.
#include <gtest/gtest.h>

#include "sys/sys_set.h"

namespace {

TEST(SysSet, CodesOutsideTheOperationsAreRefused) {
  for (int code : {0, 20, 42, -1}) {
    SCOPED_TRACE(code);
    testing::internal::CaptureStdout();
    EXPECT_EQ(sys_set(static_cast<_dn_code>(code)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid operatation \n");
  }
}

}  // namespace
