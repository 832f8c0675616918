// adb push and pull through the real adb client: files land in the board
// as pushed (mode, parents made, time kept so that --sync skips them), a
// pull reads the board's own view (its served /sys), and what the board
// refuses comes back as the client's error.
#include "adb/adb_host.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using vb::AdbHost;
using vb::Board;
using vb::Result;
using vb::Served;

// Reads a host file whole, in binary mode so no bytes are changed; a file that cannot be opened
// yields an empty string, because the stream fails and the two iterators meet at once.
std::string readHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets a fresh adb host, a vn4810 board and a server for it, already connected before
// the test body runs; without an adb client the test is skipped rather than failed.
class AdbSync : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
    host_ = std::make_unique<AdbHost>();
    board_ = std::make_unique<Board>("vn4810");
    served_ = std::make_unique<Served>(*board_);
    ASSERT_EQ(host_->connect(served_->serial()).status, 0);
    // The serial is kept so that the adb helper below can aim every command at this board.
    serial_ = served_->serial();
  }
  // Takes the arguments by value so it can put "-s" and the serial in front of them, which selects
  // this board even when the adb server knows other devices.
  Result adb(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-s", serial_});
    return host_->adb(args);
  }

  std::unique_ptr<AdbHost> host_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<Served> served_;
  std::string serial_;
};

TEST_F(AdbSync, PushLandsAsSentAndSyncSkipsWhatIsUnchanged) {
  const std::string local = host_->dir() + "/tool.sh";
  std::string text = "#!/bin/sh\necho pushed\n";
  // 5000 lines of about 50 bytes make the file roughly 250 KB, so the push has to span many DATA
  // records, not one.
  for (int i = 0; i < 5000; ++i) text += "# line " + std::to_string(i) + " of a file larger than a DATA record\n";
  std::ofstream(local) << text;
  // The mode is checked on the board below, so the push must carry the permission bits as well as
  // the bytes.
  chmod(local.c_str(), 0750);
  // None of the destination's parent directories exist yet, so the push has to make them.
  Result r = adb({"push", local, "/data/local/tmp/new/dir/tool.sh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board_->read("/data/local/tmp/new/dir/tool.sh"), text);
  struct stat st {}, sent {};
  // Stats the board file through its host path so that its mode and modification time can be
  // compared with the local file's.
  ASSERT_EQ(stat(board_->host("/data/local/tmp/new/dir/tool.sh").c_str(), &st), 0);
  stat(local.c_str(), &sent);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  // Matching times are what let the --sync push below see the file as unchanged.
  EXPECT_EQ(st.st_mtime, sent.st_mtime);
  EXPECT_EQ(host_->shell(serial_, "/data/local/tmp/new/dir/tool.sh").out, "pushed\n");

  // Same file and same time, so --sync should send nothing and report one file skipped.
  r = adb({"push", "--sync", local, "/data/local/tmp/new/dir/tool.sh"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("0 files pushed, 1 skipped."), std::string::npos) << r.out;
  r = adb({"ls", "/data/local/tmp/new/dir"});
  EXPECT_NE(r.out.find(" tool.sh\n"), std::string::npos) << r.out;
}

TEST_F(AdbSync, PullReadsTheBoardsOwnView) {
  const std::string cpufreq = "/sys/devices/system/cpu/cpu0/cpufreq/";
  ASSERT_EQ(host_->shell(serial_, "echo performance > " + cpufreq + "scaling_governor").status, 0);
  // The expected value comes from the board directly, through run, not through the adb path under
  // test.
  const std::string highest = board_->run({"sh", "-c", "cat " + cpufreq + "cpuinfo_cur_freq"}).out;
  ASSERT_NE(highest, "");
  const std::string local = host_->dir() + "/cur_freq";
  const Result r = adb({"pull", cpufreq + "cpuinfo_cur_freq", local});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readHost(local), highest);  // a kernel node of size 4096, read as the kernel's
}

TEST_F(AdbSync, RefusalsComeBackAsErrors) {
  const std::string local = host_->dir() + "/f";
  std::ofstream(local) << "x";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each case needs the board's error text to reach the client: /usr refuses writes, /proc/version
  // is a file and so cannot be a parent, and /data/none does not exist.
  const Case cases[] = {
      {{"push", local, "/usr/f"}, "Read-only file system"},
      {{"push", local, "/proc/version/f"}, "Not a directory"},
      {{"pull", "/data/none", local}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const Result r = adb(c.args);
    EXPECT_NE(r.status, 0) << c.says;
    // Output and error are searched together, so the test passes whichever stream adb prints the
    // message on.
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
  // After three refusals the same device still runs a shell, so a refusal must not drop the
  // connection.
  EXPECT_EQ(host_->shell(serial_, "echo still here").out, "still here\n");
}

}  // namespace
