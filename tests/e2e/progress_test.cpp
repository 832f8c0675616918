// The commands a person waits for, run as the real binary on boards: with
// standard error on a terminal they keep a progress line there and erase it
// when done; captured into files they print exactly what they print
// without one. (-gpu max-load's countdown: gpu_output_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/board.h"

namespace {

// The indicator's bytes: each text drawn over the one before, then erased.
std::string drawn(const std::vector<std::string>& texts) {
  std::string bytes;
  size_t last = 0;
  for (const std::string& text : texts) {
    bytes += last == 0 ? text : "\033[" + std::to_string(last) + "D" + text + "\033[K";
    last = text.size();
  }
  return bytes + "\033[" + std::to_string(last) + "D\033[K";
}

TEST(ProgressOnTerminal, DumpInfoCountsItsSnapshots) {
  const std::string out =
      "DUMP-INFO ..\n\nDump_times: 2 \n\nThe num_platform is :13 vn4830 ANDROID11\n\n"
      "Please wait about 1 minute...\n\n"
      "-dump-info END !!!  get infomation from system to: /data/zy-m-file/dumpInfo/../dumpInfo.tar\n";
  const std::string tar = "tar: Removing leading `/' from member names\n";  // the board's tar, packing
  vb::Board board("vn4830", {"--kernel", "4.4"});
  vb::Result terminal = board.runOnTerminal({"zy-m", "-dump-info", "2"});
  EXPECT_EQ(terminal.out, out);
  EXPECT_EQ(terminal.err, drawn({"-dump-info: snapshot 1 of 2", "-dump-info: snapshot 2 of 2"}) + tar);

  board.run({"sh", "-c", "zy-m -dump-info 2 > /data/out.txt 2> /data/err.txt"});
  EXPECT_EQ(board.read("/data/out.txt"), out);
  EXPECT_EQ(board.read("/data/err.txt"), tar);
}

TEST(ProgressOnTerminal, TqaTestNamesEachGroupAndPerfEachResolution) {
  vb::Board board("vn4830");
  vb::Result test = board.runOnTerminal({"zy-m", "-tqa", "test"});
  EXPECT_EQ(test.out,
            "TQA test ..\nversion is 3.02,tqav is 5\nformat conver ok\nrotate test ok\nalpha test ok\nscale test ok\n");
  EXPECT_EQ(test.err, drawn({"-tqa test: group 1 of 4, format conversion"}) +
                          drawn({"-tqa test: group 2 of 4, rotation"}) +
                          drawn({"-tqa test: group 3 of 4, alpha blending"}) +
                          drawn({"-tqa test: group 4 of 4, scaling"}));

  vb::Result perf = board.runOnTerminal({"zy-m", "-tqa", "perf"});
  EXPECT_EQ(perf.err, drawn({"-tqa perf: resolution 1 of 3, 1280x720"}) +
                          drawn({"-tqa perf: resolution 2 of 3, 1920x1080"}) +
                          drawn({"-tqa perf: resolution 3 of 3, 3840x2160"}));
  EXPECT_EQ(perf.out.find('\033'), std::string::npos) << perf.out;
}

}  // namespace
