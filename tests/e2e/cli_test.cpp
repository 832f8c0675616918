// The front end run as the real binary on a virtual board: its whole output,
// its exit status and what start-up leaves in the working directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixture.h"
#include "harness/board.h"

namespace {

const std::string kUsage =
    "Unrecognized program argument given. The correct program usage can be seen below:\n"
    "Version: v2.0 \n";

TEST(FrontEnd, HelpVersionAndUsageTexts) {
  vb::Board board("vn4810", {"--android", "11"});
  vb::Result help = board.zym({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, "\nVersion: v2.0\n" + read_fixture("help.txt") + "\n");
  EXPECT_EQ(help.err, "");

  vb::Result version = board.zym({"-version"});
  EXPECT_EQ(version.out, "\nThe zy-m version is: v2.0\n\n");

  vb::Result none = board.zym({});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, kUsage + read_fixture("help.txt") + "\nInvalid operatation main\n");

  vb::Result vk = board.zym({"-vk", "draw"});
  EXPECT_EQ(vk.status, 0);
  EXPECT_EQ(vk.out, "VK test ..\n" + kUsage + read_fixture("help.txt") +
                        "\nInvalid operatation main\n");
}

TEST(FrontEnd, StartUpLeavesTheWorkingDirectories) {
  for (const char* kernel : {"4.4", "4.19"}) {
    vb::Board board("vn4830", {"--kernel", kernel});
    // A board on which nothing has been pushed yet (no log-analysis rules):
    // the tool makes its working directory itself.
    board.fault("missing", "/data/zy-m-file");
    EXPECT_EQ(board.zym({"-v"}).status, 0);
    for (const char* dir : {"/data/zy-m-file", "/data/zy-m-file/dumpInfo",
                            "/data/zy-m-file/sysSet", "/data/zy-m-file/vk"}) {
      struct stat st;
      ASSERT_EQ(stat(board.host(dir).c_str(), &st), 0) << dir;
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << dir;
      EXPECT_EQ(st.st_mode & 07777, 01411u) << dir;
    }
    EXPECT_FALSE(board.exists("/data/zy-m-file/vol"));
    std::string version = board.read("/data/zy-m-file/kernel_version");
    EXPECT_EQ(version, board.read("/proc/version"));
    EXPECT_EQ(version.rfind(std::string("Linux version ") + kernel + ".", 0), 0u) << version;
  }
}

}  // namespace
