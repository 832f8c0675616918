// The virtual board itself: the view that commands run in, the board's
// stores and tools, the chip profiles, faults, and that a run leaves nothing
// behind on the host.
#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"
#include "harness/profile.h"

namespace {

// Every script goes through "sh -c" inside the board, so it runs under the board's /bin/sh; the
// view binds mksh over the host's /bin/sh target, and tests such as the echo -e check below depend
// on that.
vb::Result sh(const vb::Board& board, const std::string& script) {
  return board.run({"sh", "-c", script});
}

// A file that cannot be opened gives an empty string: streaming a stream buffer that yields no
// characters sets failbit on the output stream and leaves it empty, so callers see "" rather than
// an exception.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Mount points of this (the host's) mount namespace.
std::string hostMounts() {
  // Each mountinfo line begins with mount ID, parent ID, major:minor, root and mount point, so the
  // fifth field read here is the mount point.
  std::istringstream lines(slurp("/proc/self/mountinfo"));
  std::string line, points;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, parent, dev, root, point;
    fields >> id >> parent >> dev >> root >> point;
    // The whole list is compared before and after a run, so any mount a run leaves in the host's
    // namespace changes the string.
    points += point + "\n";
  }
  return points;
}

// True when some host process runs with exactly this command line.
bool hostProcessRuns(const std::string& cmdline) {
  // Only entries whose name starts with 1 to 9 are process directories; a process that exits
  // between readdir and the read gives an empty cmdline through slurp, which matches nothing.
  DIR* proc = opendir("/proc");
  bool found = false;
  while (dirent* e = readdir(proc))
    if (e->d_name[0] >= '1' && e->d_name[0] <= '9' &&
        slurp(std::string("/proc/") + e->d_name + "/cmdline") == cmdline)
      found = true;
  closedir(proc);
  return found;
}

TEST(BoardView, ShellIsMkshAndToolsAreOnPath) {
  vb::Board board("vn4820");
  // \c ends echo's output with no line feed, so the expected output is "a" alone; an echo that
  // printed "-e" or ignored \c would fail here.
  vb::Result r = sh(board, "echo -e 'a\\c'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a");

  // command -v prints the path each command resolves to, which pins where the board installs zy-m,
  // getprop, io and busybox; the regulator's voltage is expected in the microvolts of the
  // regulator operation's UV.
  r = sh(board, "command -v zy-m getprop io busybox; test -f /dev/mem && echo mem; "
                "cat /d/regulator/vdd_gpu/voltage");
  EXPECT_EQ(r.out, "/system/bin/zy-m\n/system/bin/getprop\n/system/bin/io\n/system/xbin/busybox\n"
                   "mem\n1000000\n");
  // Runs awk through busybox to check the applet works: 6 * 7 gives "42".
  EXPECT_EQ(sh(board, "busybox awk 'BEGIN { print 6 * 7 }'").out, "42\n");
}

TEST(BoardView, KernelVersionDecidesProcVersionClockColumnsAndSyncNode) {
  struct Case {
    const char* kernel;
    const char* version;
    const char* rateField;
    const char* syncNode;
  };
  // The tree lays out clk_summary as the board's kernel does, so the rate is the fourth column
  // under 4.4 and the fifth under 4.19, and the sync node moves from /d/sync to /d/sync/info.
  const Case cases[] = {{"4.4", "Linux version 4.4.", "$4", "/d/sync"},
                        {"4.19", "Linux version 4.19.", "$5", "/d/sync/info"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kernel);
    vb::Board board("vn4830", {"--kernel", c.kernel});
    const vb::Result r = sh(board, std::string("cat /proc/version; "
                                               "grep -w aclk_gpu /d/clk/clk_summary | busybox awk '{print ") +
                                       c.rateField + "}'; test -f " + c.syncNode + " && echo sync");
    // rfind with position 0 only matches at the start, so this is a prefix test on /proc/version.
    EXPECT_EQ(r.out.rfind(c.version, 0), 0u) << r.out;
    // cur_freq ends in a line feed, so with a cur_freq of "400000000\n" the output must contain
    // "\n400000000\nsync\n": the awk line for aclk_gpu equals the GPU's devfreq frequency and is
    // followed by the sync node's line.
    EXPECT_NE(r.out.find("\n" + board.read("/sys/class/devfreq/ff400000.gpu/cur_freq") + "sync\n"),
              std::string::npos)
        << r.out;
  }
}

TEST(BoardView, ExitStatusIsPassedThrough) {
  vb::Board board("vn4840");
  EXPECT_EQ(sh(board, "exit 3").status, 3);
  // The shell kills itself with SIGTERM (15), and the run reports it as 128 + 15 = 143, the shell
  // convention for a signal exit.
  EXPECT_EQ(sh(board, "kill -TERM $$").status, 128 + 15);
  const vb::Result missing = board.run({"no-such-command"});
  // 127 is the shell's status for a command that cannot be found.
  EXPECT_EQ(missing.status, 127);
  EXPECT_NE(missing.err.find("no-such-command"), std::string::npos);
}

TEST(BoardView, RunLeavesNoMountsNoProcessesAndKeepsFilesOnTheHost) {
  vb::Board board("vn4850");
  const std::string before = hostMounts();
  // The odd duration makes the background sleep's command line unique, so the host process scan
  // below finds only this one.
  const vb::Result r = sh(board, "sleep 313.25 & echo kept > /data/out; echo gone > /tmp/scratch");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(hostMounts(), before);
  // /proc cmdline holds each argument followed by a NUL, hence the two NULs here; no match means
  // the background sleep did not outlive the run.
  EXPECT_FALSE(hostProcessRuns(std::string("sleep") + '\0' + "313.25" + '\0'));
  EXPECT_EQ(board.read("/data/out"), "kept\n");
  EXPECT_FALSE(board.exists("/tmp/scratch"));  // the view's /tmp is its own
}

TEST(BoardStores, PropertiesRoundTripThroughToolsAndFiles) {
  vb::Board board("vn4810");
  // getprop with a second argument prints it as the default for an unset property; without one it
  // prints an empty line.
  vb::Result r = sh(board, "setprop vendor.hwc.log 511; getprop vendor.hwc.log; "
                           "getprop sys.unset.one fallback; getprop sys.unset.two; "
                           "getprop | grep -E 'hwc.log|board.platform'");
  EXPECT_EQ(r.out, "511\nfallback\n\n[ro.board.platform]: [vn4810]\n[vendor.hwc.log]: [511]\n");
  // The property's file holds the bare value, with no line feed, while getprop adds one when
  // printing.
  EXPECT_EQ(board.read("/vboard/props/vendor.hwc.log"), "511");

  // The files under /vboard/props are the store itself: a value written on the host is what
  // getprop reads next run.
  board.write("/vboard/props/sys.dump", "true");
  EXPECT_EQ(sh(board, "getprop sys.dump").out, "true\n");

  // An ro. property that is already set cannot be changed: setprop fails and its file keeps the
  // old value.
  r = sh(board, "setprop ro.board.platform vn4820");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(board.read("/vboard/props/ro.board.platform"), "vn4810");
}

TEST(BoardStores, LogcatPrintsAndClearsTheLogBuffer) {
  vb::Board board("vn4820");
  const std::string line = "03-15 10:30:00.000  1000  1000 E zy-m    : appended\n";
  // The line is appended to the buffer's existing contents, so logcat -d must print those (which
  // name SurfaceFlinger) and end with exactly this line.
  board.write("/vboard/log", board.read("/vboard/log") + line);
  vb::Result r = sh(board, "logcat -d");
  EXPECT_NE(r.out.find("SurfaceFlinger"), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - line.size()), line);
  EXPECT_EQ(sh(board, "logcat -c; logcat -d").out, "");
}

TEST(BoardStores, IoRegistersPersistAcrossRuns) {
  vb::Board board("vn4820");
  // io with a value writes the register; later runs read it back from its file under /vboard/io.
  EXPECT_EQ(sh(board, "io 0xffad0808 0x05").status, 0);
  // The tool's bus-priority listing puts a label before the output and
  // reads the value as the fourth field.
  const vb::Result r =
      sh(board, "echo -e '[4]: vio2_tqa_r_qos: \\c'; io 0xffad0808; io 0xffa80088; io 0xdeadbeef");
  // A read prints the address, a colon, two spaces and eight hex digits; 0xffa80088 gives the
  // profile's initial value 0xf, and an address never set reads as zero.
  EXPECT_EQ(r.out, "[4]: vio2_tqa_r_qos: ffad0808:  00000005\nffa80088:  0000000f\ndeadbeef:  00000000\n");
  EXPECT_EQ(board.read("/vboard/io/ffad0808"), "00000005\n");
}

// Platform identification and the nodes that the tuning code reads, for
// every chip the board has a profile for, on its newest release: its
// devices (the GPU's among them) and cluster count.
TEST(ChipProfiles, PlatformPropertiesAndNodesMatchEachChip) {
  for (const std::string& chip : vb::profileChips()) {
    SCOPED_TRACE(chip);
    const vb::Profile profile = vb::readProfile(chip);
    std::istringstream releases(profile.vars.at("androids"));
    std::string android;
    // The empty loop leaves android holding the last word of the androids list, the release the
    // board is built with.
    while (releases >> android) {
    }
    // In a two-cluster profile the first cluster covers CPUs 0 to 3, so cpu4 exists with package 1
    // while cpu3 has package 0.
    const bool twoClusters = profile.vars.at("clusters") == "2";
    const std::string gpu = profile.vars.at("gpu");
    vb::Board board(chip, {"--android", android});
    const vb::Result r =
        sh(board, "getprop ro.board.platform; getprop ro.vnsdk.version; getprop ro.build.version.release");
    std::istringstream lines(r.out);
    std::string platform, sdk, release;
    std::getline(lines, platform);
    std::getline(lines, sdk);
    std::getline(lines, release);
    EXPECT_EQ(platform, chip);
    EXPECT_NE(sdk.find("ANDROID" + android), std::string::npos) << sdk;
    EXPECT_EQ(release.rfind(android, 0), 0u) << release;

    EXPECT_EQ(board.exists("/sys/devices/system/cpu/cpu4/cpufreq/scaling_available_frequencies"), twoClusters);
    EXPECT_EQ(board.exists("/sys/class/thermal/thermal_zone0/cdev2/cur_state"), twoClusters);
    if (twoClusters) {
      EXPECT_EQ(board.read("/sys/devices/system/cpu/cpu3/topology/physical_package_id"), "0\n");
      EXPECT_EQ(board.read("/sys/devices/system/cpu/cpu4/topology/physical_package_id"), "1\n");
    }
    // The GPU is checked with the other devices, since its power/control node is expected to read
    // "auto" too.
    std::vector<std::string> devices = profile.devices;
    devices.push_back(gpu);
    for (const std::string& dev : devices)
      EXPECT_EQ(board.read("/sys/devices/platform/" + dev + "/power/control"), "auto\n") << dev;
    const std::string devfreq = "/sys/devices/platform/" + gpu + "/devfreq/" + gpu;
    EXPECT_EQ(sh(board, "cat /sys/class/devfreq/" + gpu + "/cur_freq").out, board.read(devfreq + "/cur_freq"));
    // A pvrsrvkm GPU driver exposes its load under devfreq; others give a utilisation node under
    // the platform device.
    EXPECT_TRUE(board.exists(profile.vars.at("gpu_driver") == "pvrsrvkm" ? devfreq + "/load"
                                                                        : "/sys/devices/platform/" + gpu + "/utilisation"));
  }
}

TEST(BoardFaults, MissingReadonlyAndNotool) {
  vb::Board board("vn4810");
  board.fault("missing", "/sys/class/devfreq/dmc");
  board.fault("readonly", "/sys/class/devfreq/ff9a0000.gpu/governor");
  board.fault("notool", "io");
  const vb::Result r = sh(board,
                          "test -e /sys/class/devfreq/dmc || echo no-dmc; "
                          "echo userspace > /sys/class/devfreq/ff9a0000.gpu/governor || echo refused; "
                          "cat /sys/class/devfreq/ff9a0000.gpu/governor; "
                          "command -v io || echo no-io");
  // Each fault shows in turn: the missing node is gone, the write to the read-only governor fails
  // and leaves simple_ondemand, and io is no longer on the path.
  EXPECT_EQ(r.out, "no-dmc\nrefused\nsimple_ondemand\nno-io\n");
  // The refused write left the board's governor file unchanged on the host too.
  EXPECT_EQ(board.read("/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/governor"), "simple_ondemand\n");

  // Each of these faults is refused with an exception rather than applied.
  EXPECT_THROW(board.fault("missing", "/no/such/node"), std::runtime_error);
  EXPECT_THROW(board.fault("notool", "no-such-tool"), std::runtime_error);
  EXPECT_THROW(board.fault("noentry", "clNoSuchFunction"), std::runtime_error);
  EXPECT_THROW(board.fault("broken", "/data"), std::runtime_error);
}

// A program on the board may link any path out of it, by an absolute path
// or by "..": the launcher follows such links inside the board, as the
// board's programs see them, and never changes the host's files. Links
// that stay inside the board are followed.
TEST(BoardFaults, LinksOutOfTheBoardLeadNowhere) {
  vb::Board board("vn4830");
  // outside lies in the board's directory but beside its root, so it stands for host files that
  // the board must not reach.
  const std::string outside = board.dir() + "/outside";  // beside the board's root
  std::filesystem::create_directories(outside + "/lib");
  std::ofstream(outside + "/victim") << "host file\n";
  std::ofstream(outside + "/victimtool") << "host tool\n";
  std::ofstream(outside + "/tqa-stats") << "host stats\n";
  std::filesystem::copy_file(ZYM_BUILD_DIR "/libgpu_driver.so", outside + "/lib/libGLES_mali.so");
  const std::string hostLibrary = slurp(outside + "/lib/libGLES_mali.so");
  ASSERT_FALSE(hostLibrary.empty());
  struct Link {
    const char* how;
    std::string target;
  };
  // The ".." form climbs past / before appending the absolute path; inside the board ".." at /
  // stays at /, so both links must lead nowhere when followed as the board sees them.
  const Link links[] = {{"absolute", outside}, {"by ..", "../../../../../../../../.." + outside}};
  for (const Link& link : links) {
    SCOPED_TRACE(link.how);
    for (const char* at : {"/data/out", "/vendor/bin", "/vendor/lib"}) {
      // Board directories are replaced by links out of the board, so each fault below would land
      // on host files if links were followed as the host sees them.
      std::filesystem::remove_all(board.host(at));
      std::filesystem::create_symlink(link.target, board.host(at));
    }
    std::filesystem::remove(board.host("/vboard/tqa-stats"));
    std::filesystem::create_symlink(link.target + "/tqa-stats", board.host("/vboard/tqa-stats"));

    EXPECT_THROW(board.fault("missing", "/data/out/victim"), std::runtime_error);
    EXPECT_THROW(board.fault("readonly", "/data/out/victim"), std::runtime_error);
    EXPECT_THROW(board.fault("notool", "victimtool"), std::runtime_error);
    EXPECT_THROW(board.fault("noentry", "clBuildProgram"), std::runtime_error);
    EXPECT_THROW(board.fault("blitfail", "1"), std::runtime_error);  // its counters lead nowhere on the board
    EXPECT_EQ(slurp(outside + "/victim"), "host file\n");
    EXPECT_EQ(slurp(outside + "/victimtool"), "host tool\n");
    EXPECT_EQ(slurp(outside + "/tqa-stats"), "host stats\n");
    EXPECT_TRUE(slurp(outside + "/lib/libGLES_mali.so") == hostLibrary) << "the host's library changed";
  }
  // A link that stays inside the board, /data/inboard to /system, is followed: the fault removes
  // build.prop from the board's /system.
  std::filesystem::create_symlink("../system", board.host("/data/inboard"));
  board.fault("missing", "/data/inboard/build.prop");
  EXPECT_FALSE(std::filesystem::exists(board.host("/system/build.prop")));
}

TEST(BoardFaults, IoFailsWithoutDevMem) {
  vb::Board board("vn4830");
  board.fault("missing", "/dev/mem");
  // Without /dev/mem, io prints nothing on standard output and names /dev/mem in its error.
  const vb::Result r = sh(board, "io 0xff520008");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("/dev/mem"), std::string::npos);
}

// The platform's Vulkan library is bound at every run; once removed, on a
// fresh board or on one that has run, it stays away run after run.
TEST(BoardFaults, MissingVulkanLibraryStaysMissing) {
  const std::string check = "test -s /system/lib64/libvulkan.so && echo library || echo none";
  for (const bool runFirst : {false, true}) {
    SCOPED_TRACE(runFirst ? "a board that has run" : "a fresh board");
    vb::Board board("vn4830");
    if (runFirst) {
      // On a board that has run, the library has been bound over the placeholder, so the check
      // sees it before the fault.
      EXPECT_EQ(sh(board, check).out, "library\n");
    }
    // The view binds the library only where the placeholder exists, so once it is removed every
    // later run sees none.
    board.fault("missing", "/system/lib64/libvulkan.so");
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(sh(board, check).out, "none\n") << "run " << run;
    }
  }
}

TEST(BoardCreation, RefusesVersionsTheChipDoesNotRun) {
  // Each combination of chip, Android release or kernel outside what the profiles allow, and an
  // unknown chip, must fail board creation.
  EXPECT_THROW(vb::Board("vn4830", {"--android", "7"}), std::runtime_error);
  EXPECT_THROW(vb::Board("vn487x", {"--android", "9"}), std::runtime_error);
  EXPECT_THROW(vb::Board("vn4810", {"--android", "12"}), std::runtime_error);
  EXPECT_THROW(vb::Board("vn4810", {"--kernel", "5.10"}), std::runtime_error);
  EXPECT_THROW(vb::Board("vn9999"), std::runtime_error);
}

}  // namespace
