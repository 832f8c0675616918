// The load test's frequency scan on a board whose GPU device name does not
// fit the 32-byte name buffer: the name is refused, not cut short, so the
// scan finds no frequency list and writes no devfreq node.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

TEST(GpuScanName, ALongDeviceNameIsRefusedAndNothingIsSet) {
  Xvfb display("160x120x24");
  vb::Board board("vn4830");
  const std::string longName = "ff400000.graphics-processor-unit-long.gpu";  // 41 characters
  std::filesystem::rename(board.host("/sys/devices/platform/ff400000.gpu"),
                          board.host("/sys/devices/platform/" + longName));

  // A scanning run never ends by itself: the board's timeout stops it,
  // late enough for the first frames of a software renderer on a busy host.
  vb::Result r = board.run({"timeout", "15", "zy-m", "-gpu", "max-load", "-scan-freq", "1"});
  EXPECT_EQ(r.status, 124) << r.err;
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
