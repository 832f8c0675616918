// adb shell through the real adb client against `vboard serve`: the board's
// model in `adb devices -l`, standard output and error apart, exact exit
// statuses, standard input piped through, the board's log.
#include "adb/adb_host.h"

#include <gtest/gtest.h>

namespace {

using vb::AdbHost;
using vb::Board;
using vb::Result;
using vb::Served;

// A board served and connected to the test's own adb server.
class AdbShell : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
    host_ = std::make_unique<AdbHost>();
    board_ = std::make_unique<Board>("vn4830");
    served_ = std::make_unique<Served>(*board_);
    ASSERT_NE(served_->serial(), "");
    const Result r = host_->connect(served_->serial());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }

  std::unique_ptr<AdbHost> host_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<Served> served_;
};

TEST_F(AdbShell, DevicesShowsTheBoardsModel) {
  const Result r = host_->adb({"devices", "-l"});
  ASSERT_EQ(r.status, 0) << r.err;
  // "SERIAL   device product:... model:... device:... transport_id:N"
  const size_t line = r.out.find(served_->serial() + " ");
  ASSERT_NE(line, std::string::npos) << r.out;
  const size_t state = r.out.find_first_not_of(' ', line + served_->serial().size());
  const std::string expected = "device product:vn4830_evb model:vn4830_evaluation_board device:vn4830_evb transport_id:";
  EXPECT_EQ(r.out.substr(state, expected.size()), expected) << r.out;
  EXPECT_EQ(r.out.substr(line, r.out.find('\n', line) - line).find(
                " device product:vn4830_evb model:vn4830_evaluation_board device:vn4830_evb"),
            r.out.find_first_not_of(' ', line + served_->serial().size()) - 1 - line)
      << r.out;
}

TEST_F(AdbShell, OutputErrorAndStatusComeBackApart) {
  struct Case {
    const char* command;
    const char* out;
    const char* err;
    int status;
  };
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", "out\n", "err\n", 3},
      {"getprop ro.board.platform", "vn4830\n", "", 0},
      {"kill -9 $$", "", "", 128 + 9},
      {"true", "", "", 0},
      {"no-such-tool", "", "E: /bin/sh: no-such-tool: inaccessible or not found\n", 127},
      // Its view is the board's: /proc/version is the board's, /sys is served.
      {"cat /sys/class/thermal/thermal_zone0/policy", "power_allocator\n", "", 0},
  };
  for (const Case& c : cases) {
    const Result r = host_->shell(served_->serial(), c.command);
    EXPECT_EQ(r.out, c.out) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
    EXPECT_EQ(r.status, c.status) << c.command;
  }
}

TEST_F(AdbShell, StandardInputIsPipedThrough) {
  const Result r = host_->sh("printf 'one\\ntwo\\n' | adb -s " + served_->serial() + " shell 'cat >/data/in.txt; wc -l </data/in.txt'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(board_->read("/data/in.txt"), "one\ntwo\n");
}

// -tt: a pseudo-terminal of the board's own (line ends as a terminal makes
// them, the status still exact); -T: pipes; exec-out: the bytes unchanged.
TEST_F(AdbShell, TerminalOnlyWhenAskedFor) {
  board_->write("/data/bin", std::string("a\0b\r\n", 5));
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {{"shell", "-tt", "tty; exit 4"}, "/dev/pts/0\r\n", 4},
      {{"shell", "-T", "tty"}, "not a tty\n", 1},
      {{"exec-out", "cat /data/bin"}, std::string("a\0b\r\n", 5), 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-s", served_->serial()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = host_->adb(args);
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.status, c.status) << c.args[1];
  }
}

TEST_F(AdbShell, LogcatShowsWhatWasLogged) {
  const std::string line = "12-13 07:00:00.000  1234  1234 I adbtest : a line the test logged\n";
  board_->write("/vboard/log", board_->read("/vboard/log") + line);
  const Result r = host_->adb({"-s", served_->serial(), "logcat", "-d"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
}

}  // namespace
