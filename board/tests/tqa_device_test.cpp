// The emulated accelerator device /dev/tqa, as the display test's load
// thread uses it: a probe program copied into the board sends the driver's
// requests and checks the copies; the board counts them in
// /vboard/tqa-stats and fails the request it is told to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

// The values of /vboard/tqa-stats: requests, bytes, fail-at.
std::vector<long long> counters(const vb::Board& board) {
  std::istringstream lines(board.read("/vboard/tqa-stats"));
  std::vector<long long> values;
  std::string name;
  long long value;
  while (lines >> name >> value) values.push_back(value);
  return values;
}

TEST(TqaDevice, VersionAndSynchronousCopies) {
  vb::Board board("vn4850");
  EXPECT_EQ(board.read("/vboard/tqa-stats"),
            "requests                    0\nbytes                       0\nfail-at                     0\n");
  const std::string probe = board.installProbe("tqa_probe");
  EXPECT_EQ(board.run({probe, "version"}).out, "2.00\n");
  struct Case {
    std::vector<std::string> words;
    const char* out;
  };
  const Case cases[] = {
      {{"copy", "memfd", "320", "256"}, "copied\n"},
      // The load's buffers: dumb buffers of the display device, exported
      // read-only, written by the device all the same.
      {{"copy", "dumb", "320", "128"}, "copied\n"},
      // A clipped rectangle: 38 x 18 pixels land.
      {{"rect"}, "copied\n"},
      {{"bad"}, "blit -1: Invalid argument\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {probe};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const vb::Result r = board.run(argv);
    EXPECT_EQ(r.out, c.out) << c.words[0] << "\n" << r.err;
  }
  // Every request counts; bytes are what was copied.
  EXPECT_EQ(counters(board), (std::vector<long long>{4, 320 * 256 * 4 + 163840 + 38 * 18 * 4, 0}));
  board.fault("missing", "/dev/tqa");
  EXPECT_EQ(board.run({probe, "version"}).out, "open: No such file or directory\n");
}

TEST(TqaDevice, FailsTheRequestItIsToldTo) {
  vb::Board board("vn4830");
  const std::string probe = board.installProbe("tqa_probe");
  board.fault("blitfail", "2");
  EXPECT_EQ(counters(board), (std::vector<long long>{0, 0, 2}));
  std::string outs;
  for (int i = 0; i < 3; ++i) outs += board.run({probe, "copy", "dumb", "320", "128"}).out;
  EXPECT_EQ(outs, "copied\nblit: Input/output error\ncopied\n");
  EXPECT_EQ(counters(board), (std::vector<long long>{3, 2 * 163840, 0}));
  // N counts from the fault on.
  board.fault("blitfail", "1");
  EXPECT_EQ(counters(board), (std::vector<long long>{3, 2 * 163840, 4}));
  EXPECT_EQ(board.run({probe, "copy", "dumb", "320", "128"}).out, "blit: Input/output error\n");
  for (const char* bad : {"0", "two", ""}) {
    const vb::Result r = vb::runProgram({ZYM_BUILD_DIR "/vboard", "fault", board.dir(), "blitfail", bad});
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(r.err, std::string("vboard: blitfail wants the number of a request from 1: '") + bad + "'\n");
  }
}

}  // namespace
