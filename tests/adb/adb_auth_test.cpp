// `vboard serve --adb-keys FILE`: a host whose key is listed gets in; any
// other stays unauthorised, as on a secure build.
#include "adb/adb_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using vb::AdbHost;
using vb::Board;
using vb::Result;
using vb::Served;

// The state `adb devices` shows for the serial ("" when not listed).
std::string stateOf(const AdbHost& host, const std::string& serial) {
  const std::string out = host.adb({"devices"}).out;
  const size_t at = out.find(serial + "\t");
  if (at == std::string::npos) return "";
  const size_t from = at + serial.size() + 1;
  return out.substr(from, out.find('\n', from) - from);
}

TEST(AdbAuth, OnlyListedKeysGetIn) {
  if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
  Board board("vn4840");
  std::string keys;
  {
    AdbHost known;
    const std::string key = known.home() + "/.android/adbkey";
    std::filesystem::create_directories(known.home() + "/.android");
    ASSERT_EQ(known.adb({"keygen", key}).status, 0);
    keys = board.dir() + "/../adb_keys";
    // The format of adbkey.pub, with a comment and a blank line around it.
    known.sh("{ echo '# the lab host'; cat " + key + ".pub; echo; echo; } > " + keys);
    Served served(board, {"--adb-keys", keys});
    ASSERT_NE(served.serial(), "");
    const Result r = known.connect(served.serial());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(known.shell(served.serial(), "echo in").out, "in\n");
  }
  AdbHost stranger;  // its adb server makes a key of its own
  Served served(board, {"--adb-keys", keys});
  stranger.adb({"connect", served.serial()});
  std::string state;
  for (int i = 0; i < 100 && state != "unauthorized"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state = stateOf(stranger, served.serial());
  }
  EXPECT_EQ(state, "unauthorized");
  const Result r = stranger.shell(served.serial(), "echo in");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("unauthorized"), std::string::npos) << r.err;
}

}  // namespace
