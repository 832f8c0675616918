// The board engineer's workflow through the real adb client: push the
// built zy-m, run it with adb shell, pull what it wrote. Every command
// prints what `vboard run` prints for it.
#include "adb/adb_host.h"

#include <gtest/gtest.h>

namespace {

using vb::AdbHost;
using vb::Board;
using vb::Result;
using vb::Served;

TEST(AdbTool, RunsAsOnTheBoardAndItsDumpCanBePulled) {
  if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
  AdbHost host;
  Board board("vn4830");
  Served served(board);
  const std::string serial = served.serial();
  ASSERT_EQ(host.connect(serial).status, 0);
  const std::string tool = "/data/local/tmp/zy-m";
  Result r = host.adb({"-s", serial, "push", ZYM_BUILD_DIR "/zy-m", "/data/local/tmp/"});
  ASSERT_EQ(r.status, 0) << r.err;

  for (const std::string args : {"-v", "-sys-set info", "-tqa test", "-lxo -p", "-dump-info 1"}) {
    SCOPED_TRACE(args);
    const Result expected = board.run({"sh", "-c", tool + " " + args});
    const Result got = host.shell(serial, tool + " " + args);
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.err, expected.err);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_NE(got.out, "");
  }

  const std::string local = host.dir() + "/dumpInfo.tar";
  r = host.adb({"-s", serial, "pull", "/data/zy-m-file/dumpInfo.tar", local});
  ASSERT_EQ(r.status, 0) << r.err;
  const Result list = vb::runProgram({"/usr/bin/tar", "tf", local});
  ASSERT_EQ(list.status, 0) << list.err;
  const Result onBoard = board.run({"tar", "tf", "/data/zy-m-file/dumpInfo.tar"});
  EXPECT_EQ(list.out, onBoard.out);
  EXPECT_NE(list.out.find("dumpInfo/"), std::string::npos) << list.out;
}

}  // namespace
