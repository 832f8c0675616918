// The performance verdict's theoretical time.
#include <gtest/gtest.h>

#include <cmath>

#include "tqa/perf.h"

namespace {

TEST(TqaPerf, TheoreticalTime) {
  EXPECT_FLOAT_EQ(theoretical_time(1280 * 720, 300000000, 2.0f), 1.536f);
  EXPECT_FLOAT_EQ(theoretical_time(1920 * 1080, 400000000, 1.0f), 5.184f);
  // No clock: infinite, so every measured time is within twice of it.
  EXPECT_TRUE(std::isinf(theoretical_time(1280 * 720, 0, 1.0f)));
}

}  // namespace
