// zy-m -dump-info on boards: the refusals, the snapshots, the composer-log
// properties around the dump and the archive.
#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

const std::string kDump = "/data/zy-m-file/dumpInfo";
// Each snapshot folder log_N holds exactly one file stem_N.txt per stem;
// ThreeSnapshotsOfFifteenFilesEach compares each folder with this whole set, so a stem the tool
// adds or drops must change here too.
const char* const kStems[] = {"LXO_summary",   "CLK_summary",   "clk_cpu",    "clk_gpu",
                              "clk_ddr",       "clk_lxo",       "clk_lcd",    "avai_freq_gpu",
                              "avai_freq_dmc", "avai_freq_cpu", "dump_fence", "dump_SurfaceFlinger",
                              "ps",            "ps_ef",         "getprop"};

// Names starting with '.' are skipped, which drops "." and "..". A folder that cannot be opened
// gives an empty set, so an emptiness check also passes when the folder was never made.
std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') names.insert(e->d_name);
    }
    closedir(d);
  }
  return names;
}

// snapshot(2, "getprop") gives kDump + "/log_2/getprop_2.txt": the index names both the folder and
// the file.
std::string snapshot(int i, const char* stem) {
  return kDump + "/log_" + std::to_string(i) + "/" + stem + "_" + std::to_string(i) + ".txt";
}

// The archive path is printed as the tool prints it, through "/..", though the file lies at
// /data/zy-m-file/dumpInfo.tar.
std::string done_line() {
  return "-dump-info END !!!  get infomation from system to: " + kDump + "/../dumpInfo.tar\n";
}

TEST(DumpInfo, RefusedWordsDumpNothing) {
  vb::Board board("vn4820");
  // The refused word lists cover a count of 0 and of 301, a count with trailing letters, a word
  // other than -hwc after the count, a count after -hwc, an extra word after -hwc, and an empty
  // word.
  const std::vector<std::string> refused[] = {
      {"0"}, {"301"}, {"12a"}, {"3", "hwc"}, {"-hwc", "2"}, {"1", "-hwc", "x"}, {""},
  };
  for (const std::vector<std::string>& words : refused) {
    std::vector<std::string> line = {"-dump-info"};
    line.insert(line.end(), words.begin(), words.end());
    vb::Result r = board.zym(line);
    EXPECT_EQ(r.status, 0);
    // Every refusal exits with status 0 and prints the same two lines; words[0] tells the failing
    // case apart in the message.
    EXPECT_EQ(r.out, "DUMP-INFO ..\n\nDUMP-ERR: input parameter illegality ! \n") << words[0];
  }
  // These three checks run after all seven refusals, so any one of them that made a folder entry,
  // an archive or a trace line fails the test.
  EXPECT_TRUE(entries(board.host(kDump)).empty());
  EXPECT_FALSE(board.exists("/data/zy-m-file/dumpInfo.tar"));
  EXPECT_EQ(board.read("/vboard/trace"), "");
}

TEST(DumpInfo, ThreeSnapshotsOfFifteenFilesEach) {
  vb::Board board("vn4830", {"--kernel", "4.4"});
  vb::Result r = board.zym({"-dump-info", "3"});
  EXPECT_EQ(r.out, "DUMP-INFO ..\n\nDump_times: 3 \n\nThe num_platform is :13 vn4830 ANDROID11\n\n"
                   "Please wait about 1 minute...\n\n" +
                       done_line());
  std::set<std::string> top = entries(board.host(kDump));
  for (const char* name : {"allversion.txt", "manifest.xml", "commit_id.xml", "system_build.prop",
                           "vendor_build.prop", "anr", "logcat.txt", "dmesg.txt",
                           "logcat_later.txt", "dmesg_later.txt", "log_0", "log_1", "log_2"}) {
    EXPECT_EQ(top.count(name), 1u) << name;
  }
  // A count of 3 makes only log_0 to log_2, and without -hwc the later log keeps its plain name.
  EXPECT_EQ(top.count("log_3"), 0u);
  EXPECT_EQ(top.count("logcat_later_hwc_debug.txt"), 0u);
  for (int i = 0; i < 3; ++i) {
    std::set<std::string> expected;
    // The parentheses build a std::string first, since adding a const char* to a const char* does
    // not compile.
    for (const char* stem : kStems) expected.insert(stem + ("_" + std::to_string(i)) + ".txt");
    EXPECT_EQ(entries(board.host(kDump + "/log_" + std::to_string(i))), expected) << i;
  }
  // Key contents: each file holds what its command shows on this board.
  EXPECT_EQ(board.read(snapshot(2, "avai_freq_gpu")),
            board.read("/sys/class/devfreq/ff400000.gpu/available_frequencies"));
  EXPECT_EQ(board.read(snapshot(0, "dump_fence")), board.read("/d/sync"));
  EXPECT_EQ(board.read(snapshot(1, "LXO_summary")), board.read("/d/dri/0/summary"));
  EXPECT_EQ(board.read(snapshot(0, "dump_SurfaceFlinger")),
            board.read("/vboard/dumpsys/SurfaceFlinger"));
  std::string clkGpu = board.read(snapshot(0, "clk_gpu"));
  EXPECT_NE(clkGpu.find("aclk_gpu"), std::string::npos);
  // clk_gpu holds only the GPU's lines of the clock summary, none of the DDR's.
  EXPECT_EQ(clkGpu.find("ddr"), std::string::npos);
  // ps -ef was taken while the tool ran, so it lists the tool's own command line.
  EXPECT_NE(board.read(snapshot(0, "ps_ef")).find("zy-m -dump-info 3"), std::string::npos);
  EXPECT_NE(board.read(snapshot(0, "getprop")).find("[ro.board.platform]: [vn4830]"),
            std::string::npos);
  EXPECT_EQ(board.read(kDump + "/anr/traces.txt"), board.read("/data/anr/traces.txt"));
  EXPECT_EQ(board.read(kDump + "/logcat.txt"), board.read("/vboard/log"));
  std::string versions = board.read(kDump + "/allversion.txt");
  EXPECT_NE(versions.find("[ro.build.version.sdk]: [30]"), std::string::npos) << versions;
  // allversion.txt holds the build and version properties, not the board's platform.
  EXPECT_EQ(versions.find("[ro.board.platform]"), std::string::npos);
  EXPECT_EQ(board.read("/vboard/selinux"), "Permissive\n");

  // The archive is listed with the host's tar; its entries carry no leading slash.
  vb::Result tar = vb::runProgram({"/usr/bin/tar", "tf", board.host("/data/zy-m-file/dumpInfo.tar")});
  EXPECT_NE(tar.out.find("data/zy-m-file/dumpInfo/log_2/getprop_2.txt\n"), std::string::npos);
  EXPECT_NE(tar.out.find("data/zy-m-file/dumpInfo/logcat_later.txt\n"), std::string::npos);
}

TEST(DumpInfo, HwcSwitchesTheComposerLogForTheDump) {
  vb::Board board("vn4820");
  // vendor.hwc.log starts at 7 and sys.hwc.log is unset, so the restore has one set and one unset
  // property to give back.
  board.write("/vboard/props/vendor.hwc.log", "7");
  vb::Result r = board.zym({"-dump-info", "2", "-hwc"});
  EXPECT_EQ(r.out, "DUMP-INFO ..\n\nDump_times: 2 -hwc\n\nThe num_platform is :4 vn4820 ANDROID11\n\n"
                   "Please wait about 1 minute...\n\n" +
                       done_line());
  // Set during the dump, restored after it; the unset one becomes "null".
  std::string during = board.read(snapshot(1, "getprop"));
  EXPECT_NE(during.find("[sys.hwc.log]: [511]"), std::string::npos);
  EXPECT_NE(during.find("[vendor.hwc.log]: [511]"), std::string::npos);
  EXPECT_EQ(board.read("/vboard/props/sys.hwc.log"), "null");
  EXPECT_EQ(board.read("/vboard/props/vendor.hwc.log"), "7");
  EXPECT_TRUE(board.exists(kDump + "/logcat_later_hwc_debug.txt"));
  EXPECT_FALSE(board.exists(kDump + "/logcat_later.txt"));

  vb::Result tar = vb::runProgram({"/usr/bin/tar", "tf", board.host("/data/zy-m-file/dumpInfo.tar")});
  EXPECT_NE(tar.out.find("data/zy-m-file/dumpInfo/log_0/\n"), std::string::npos) << tar.out;
  EXPECT_NE(tar.out.find("data/zy-m-file/dumpInfo/log_1/ps_1.txt\n"), std::string::npos);
  // With a count of 2 no log_2 entry may appear anywhere in the archive.
  EXPECT_EQ(tar.out.find("log_2"), std::string::npos);
}

TEST(DumpInfo, KernelAndChipVariants) {
  // A 4.19 kernel keeps its fences in sync/info.
  vb::Board board("vn4850", {"--kernel", "4.19"});
  // With no count, one snapshot is taken ("Dump_times: 1").
  vb::Result r = board.zym({"-dump-info"});
  EXPECT_NE(r.out.find("Dump_times: 1 \n\nThe num_platform is :26 vn4850 ANDROID11\n"),
            std::string::npos);
  EXPECT_EQ(board.read(snapshot(0, "dump_fence")), board.read("/d/sync/info"));
  EXPECT_EQ(board.read(snapshot(0, "avai_freq_gpu")),
            board.read("/sys/class/devfreq/ffa30000.rogue-g6110/available_frequencies"));

  // The vn487x table names no GPU: its devfreq device is found in sysfs.
  vb::Board vn487x("vn487x");
  // vendor.hwc.log was never set on this board, so after -hwc it is restored as "null".
  vn487x.zym({"-dump-info", "-hwc"});
  EXPECT_EQ(vn487x.read(snapshot(0, "avai_freq_gpu")),
            vn487x.read("/sys/class/devfreq/fb000000.gpu/available_frequencies"));
  EXPECT_EQ(vn487x.read("/vboard/props/vendor.hwc.log"), "null");
}

TEST(DumpInfo, UnsupportedPlatformWritesNothing) {
  // The Android 7 board with its SDK version rewritten has no platform row: the tool stops before
  // any write and before setting sys.hwc.log.
  vb::Board board("vn4820", {"--android", "7"});
  board.write("/vboard/props/ro.vnsdk.version", "ANDROID6_VN_SDK");
  vb::Result r = board.zym({"-dump-info", "-hwc"});
  EXPECT_EQ(r.out, "DUMP-INFO ..\n\nDump_times: 1 -hwc\nThis platform is not supported... \n");
  EXPECT_TRUE(entries(board.host(kDump)).empty());
  EXPECT_FALSE(board.exists("/vboard/props/sys.hwc.log"));
}

}  // namespace
