// -lxo -d and the chip scenes' bandwidth load: the accelerator copying
// between two dumb buffers of the display device until a request fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/lxo_board.h"
#include "harness/board.h"

namespace {

using lxo_e2e::hold;

// A counter of /vboard/tqa-stats ("requests", "bytes", "fail-at").
long long stat(const std::string& stats, const std::string& name) {
  std::istringstream lines(stats);
  std::string key;
  long long value = -1;
  while (lines >> key >> value)
    if (key == name) return value;
  return -1;
}

// A probe line that waits (at most 30 s) until the held command's output
// or error holds the text.
std::string wait_for(const std::string& file, const std::string& text) {
  return "n=0; until grep -q '" + text + "' /data/held." + file + " || [ $n -ge 600 ]; do sleep 0.05; n=$((n+1)); done";
}

TEST(LxoLoad, CopiesUntilARequestFailsThenCleansUp) {
  vb::Board board("vn4830");
  board.fault("blitfail", "5");
  const vb::Result r = hold(board, {"-lxo", "-d", "1"}, wait_for("out", "Failed to use tqa"));
  EXPECT_EQ(r.status, 143);  // the main thread still waits
  EXPECT_EQ(r.out, "LXOtest ..\nFailed to use tqa(tqa_thread:300):Input/output error. \n");
  EXPECT_EQ(r.err, "Tqa memcpy 320x128 RGBA buffer \n");
  const std::string stats = board.read("/vboard/tqa-stats");
  EXPECT_EQ(stat(stats, "requests"), 5);
  EXPECT_EQ(stat(stats, "bytes"), 4 * 163840);
  // -d commits nothing.
  EXPECT_EQ(board.read("/vboard/drm.log").find("commit"), std::string::npos);
}

TEST(LxoLoad, LevelZeroAndNoAccelerator) {
  vb::Board board("vn4810");
  const vb::Result zero = hold(board, {"-lxo", "-d", "many", "-w", "bad"}, wait_for("err", "failed to create"));
  EXPECT_EQ(zero.status, 143);
  EXPECT_EQ(zero.out, "LXOtest ..\n");
  EXPECT_EQ(zero.err, "Tqa memcpy 320x0 RGBA buffer \nfailed to create dumb buffer: Invalid argument\n");

  board.fault("missing", "/dev/tqa");
  const vb::Result missing = hold(board, {"-lxo", "-d", "2"}, wait_for("out", "Failed to use tqa"));
  EXPECT_EQ(missing.out, "LXOtest ..\nFailed to use tqa(tqa_thread:300):Bad file descriptor. \n");
  EXPECT_EQ(missing.err, "Tqa memcpy 320x256 RGBA buffer \n");
}

// The copy request holds the buffers' height in 16 bits: from level 512 on
// (65536 rows) the load is refused before anything is asked of a device.
TEST(LxoLoad, LevelsBeyondTheRequestsHeightAreRefused) {
  vb::Board board("vn4830");
  for (const std::string level : {"512", "33554433"}) {
    const vb::Result r = hold(board, {"-lxo", "-d", level}, wait_for("err", "refused"));
    EXPECT_EQ(r.status, 143);
    EXPECT_EQ(r.out, "LXOtest ..\n");
    EXPECT_EQ(r.err, "Tqa memcpy level " + level + " refused: " + std::to_string(std::stoull(level) * 128) +
                         " rows, the copy request holds at most 65535 (level 511)\n");
  }
  EXPECT_EQ(stat(board.read("/vboard/tqa-stats"), "requests"), 0);
  EXPECT_FALSE(board.exists("/vboard/drm.log"));
}

// The done-criterion of the chip scenes: the preset windows committed and
// 320 x 128 copies going on beside them.
TEST(LxoLoad, ChipSceneLoadsTheBusBesideItsPlanes) {
  vb::Board board("vn4810");
  const vb::Result r = hold(board, {"-lxo", "-c", "vn4810"},
                            "cat /vboard/tqa-stats >/data/s1; sleep 0.3; cat /vboard/tqa-stats >/data/s2");
  EXPECT_EQ(r.status, 143);
  EXPECT_NE(r.err.find("Tqa memcpy 320x128 RGBA buffer \n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("atomic: couldn't commit"), std::string::npos) << r.err;
  const long long before = stat(board.read("/data/s1"), "requests"), after = stat(board.read("/data/s2"), "requests");
  EXPECT_GT(after, before);
  EXPECT_EQ(stat(board.read("/data/s2"), "bytes") % 163840, 0);
  const std::vector<std::string> log = lxo_e2e::drm_log(board);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("FB_ID=fb CRTC_ID=64 ZPOS=1 -> ok"), std::string::npos);
}

// The scene's file is the DRM master whichever of the two threads opens
// the device first. Here the main thread is held back as it returns from
// starting the load thread (strace delays its return from clone by 0.3 s),
// so the load opens first; its file once stayed master and every commit of
// the scene was refused.
TEST(LxoLoad, SceneCommitsWhicheverThreadOpensFirst) {
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  vb::Board board("vn4830");
  auto scene = board.start({"strace", "-f", "-o", "/dev/null", "-e", "trace=clone,clone3", "-e",
                            "inject=clone,clone3:delay_exit=300000", "zy-m", "-lxo", "-c", "vn4830"});
  // The planes cleared, then one commit per window.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (lxo_e2e::drm_log(board).size() < 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const vb::Result r = scene->stop();
  EXPECT_NE(r.err.find("Tqa memcpy 320x4096 RGBA buffer \n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("couldn't commit"), std::string::npos) << r.err;
  const std::vector<std::string> log = lxo_e2e::drm_log(board);
  ASSERT_EQ(log.size(), 4u) << board.read("/vboard/drm.log");
  for (const std::string& line : log) EXPECT_EQ(line.substr(line.size() - 6), " -> ok") << line;
}

}  // namespace
