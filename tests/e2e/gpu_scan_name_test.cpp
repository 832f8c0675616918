// The load test's frequency scan on a board whose GPU device name does not
// fit the 32-byte name buffer: the name is refused, not cut short, so the
// scan finds no frequency list and writes no devfreq node.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

TEST(GpuScanName, ALongDeviceNameIsRefusedAndNothingIsSet) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  const std::string longName = "ff400000.graphics-processor-unit-long.gpu";  // 41 characters
  std::filesystem::rename(board.host("/sys/devices/platform/ff400000.gpu"),
                          board.host("/sys/devices/platform/" + longName));

  // A scanning run never ends by itself: it is stopped once its second
  // step has found no frequency list (the bound leaves room for a software
  // renderer on a busy host).
  std::unique_ptr<vb::Started> run = board.start({"zy-m", "-gpu", "max-load", "-scan-freq", "1"});
  const bool twoSteps = run->waitForLine("Can't find GPU freq , ivalue is 0 ", 120, 2);
  vb::Result r = run->stop();
  ASSERT_TRUE(twoSteps) << r.out << r.err;
  EXPECT_EQ(r.status, 143) << r.err;
  const std::string refused =
      "ERROR: GPU device name " + longName + " is longer than 31 characters\n";
  const size_t at = r.out.find(refused);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(refused, at + 1), std::string::npos) << "name looked up once";
  const std::string noList = "Get all gpu freq: \nCan't find GPU freq , ivalue is 0 \n";
  EXPECT_EQ(r.out.substr(at + refused.size(), noList.size()), noList) << r.out;
  EXPECT_EQ(r.out.find("Now set freq:"), std::string::npos) << r.out;
  EXPECT_EQ(board.read("/vboard/sysfs-writes").find("devfreq"), std::string::npos);
}

}  // namespace
