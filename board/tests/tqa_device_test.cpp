// The emulated accelerator device /dev/tqa, as the display test's load
// thread uses it: a probe program copied into the board sends the driver's
// requests.
#include <gtest/gtest.h>

#include "harness/board.h"

namespace {

TEST(TqaDevice, VersionAndSynchronousCopy) {
  vb::Board board("vn4850");
  board.write("/data/local/tmp/tqa_probe", vb::runProgram({"/bin/cat", ZYM_BUILD_DIR "/probes/tqa_probe"}).out);
  board.run({"chmod", "755", "/data/local/tmp/tqa_probe"});
  vb::Result version = board.run({"/data/local/tmp/tqa_probe", "version"});
  EXPECT_EQ(version.out, "2.00\n");
  vb::Result copy = board.run({"/data/local/tmp/tqa_probe", "copy", "320", "256"});
  EXPECT_EQ(copy.out, "copied\n");
  vb::Result bad = board.run({"/data/local/tmp/tqa_probe", "bad"});
  EXPECT_EQ(bad.out, "blit -1: Invalid argument\n");
  board.fault("missing", "/dev/tqa");
  EXPECT_EQ(board.run({"/data/local/tmp/tqa_probe", "version"}).out, "open: No such file or directory\n");
}

}  // namespace
