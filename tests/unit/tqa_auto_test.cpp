// The whole auto test on the software accelerator of both generations:
// every case must reproduce the hardware's reference checksum.
#include <gtest/gtest.h>

#include <string>

#include "tqa/auto_test.h"
#include "tqa/test_manager.h"

namespace {

struct Generation {
  tqa_version version;
  int library_generation;
};

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class AutoTest : public ::testing::TestWithParam<Generation> {};

TEST_P(AutoTest, EveryCasePassesInOrder) {
  android::VelnorTqa library(GetParam().library_generation);
  reset_test_manager();
  testManager.tqa = &library;
  testManager.version = GetParam().version;
  make_crc_table();

  testing::internal::CaptureStdout();
  int status = auto_test_interface(1, kAndroidFormatSet);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  // 36 conversion, 30 rotation, 2 alpha and 12 scaling cases per generation.
  EXPECT_EQ(count_of(out, " test pass\n"), 80) << out;
  EXPECT_EQ(count_of(out, "fail"), 0) << out;
  for (const char* ok : {"format conver ok\n", "rotate test ok\n", "alpha test ok\n", "scale test ok\n"})
    EXPECT_EQ(count_of(out, ok), 1) << ok;
  EXPECT_NE(out.find("nv21-1280x720 -> nv21-720x720 ROT270 test pass\n"), std::string::npos);
}

// The model, not the sizes, decides: a first-generation engine judged by the
// second generation's references fails the alpha group and stops there.
TEST(AutoTestMismatch, WrongGenerationStopsAtAlpha) {
  android::VelnorTqa library(1);
  reset_test_manager();
  testManager.tqa = &library;
  testManager.version = TQA2;
  make_crc_table();
  testing::internal::CaptureStdout();
  EXPECT_EQ(auto_test_interface(0, kAndroidFormatSet), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "format conver ok\nrotate test ok\n"
            "rgba8888-1280x720 -> rgba8888-1280x720 ff0105 test fail\n"
            "rgba8888-1280x720 -> rgba8888-1280x720 ff0405 test fail\n"
            "alpha test faile stop\n");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, AutoTest,
                         ::testing::Values(Generation{TQA1_plus, 1}, Generation{TQA2_Enhance, 2}));

}  // namespace
