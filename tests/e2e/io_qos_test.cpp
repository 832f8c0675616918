// zy-m -io-qos on boards: the registers the board's io tool keeps, the
// power-control writes around each access, both listing files and the
// whole output of every form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

// Directory where both io-qos listings are written: io_priority.txt (raw register values) and
// translate_io_priority.txt (priorities).
const std::string kDump = "/data/zy-m-file/dumpInfo";
const std::string kHelp =
    "\nHELP: \nget cmds: zy-m -io-qos get\nset cmds: zy-m -io-qos set [io_num] [pri_num]\n"
    "    demo: zy-m -io-qos set 4 1\n    demo: zy-m -io-qos set 0 0\n\n";
// Printed by get between "io_qos get... " and the translated listing, with no newline after its
// last line.
const std::string kSetUsage =
    "set cmds: zy-m -io-qos set [io_num] [pri_num]\n    demo: zy-m -io-qos set 4 1\n"
    "    demo: zy-m -io-qos set 0 0";
// First lines of every translated listing, and the whole listing on a chip without masters.
const std::string kHeading =
    "The priority number is 3 bigger than 0\n[io_num]:            NAME:  io_mem_addr: pri_num \n";

std::string control(const std::string& device) {
  return "/sys/devices/platform/" + device + "/power/control";
}

// Replaces the board's io with a script that notes each call together with
// the power control of `device` at that moment, then does the real work.
void watch_io(const vb::Board& board, const std::string& device) {
  // The board's own io is removed first; the real tool is reached through a toolbox link in
  // /vboard/real, which the wrapper execs after logging.
  board.fault("notool", "io");
  std::filesystem::create_directories(board.host("/vboard/real"));
  std::filesystem::create_symlink("/system/bin/toolbox", board.host("/vboard/real/io"));
  board.write("/system/bin/io",
              "#!/bin/sh\necho \"io $* control=$(cat " + control(device) +
                  ")\" >> /vboard/io_calls\nexec /vboard/real/io \"$@\"\n");
  // The wrapper must be executable, or the tool's io calls would fail.
  chmod(board.host("/system/bin/io").c_str(), 0755);
}

TEST(IoQos, SetWritesTheRegisterWhileTheMasterIsPoweredOn) {
  vb::Board board("vn4820");
  watch_io(board, "ff920000.tqa");
  // Both controls start as "untouched" so that any write by the tool shows.
  board.write(control("ff920000.tqa"), "untouched\n");
  board.write(control("ff930000.lxo"), "untouched\n");

  vb::Result r = board.zym({"-io-qos", "set", "4", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "io_qos set... io_num:4 pri_num:1\nio_qos set SUCCESS !!!\n");
  // control=on at the moment of the write shows the tool powers the master's device on before
  // touching the register; priority 1 is written as 0x05.
  EXPECT_EQ(board.read("/vboard/io_calls"), "io 0xffad0808 0x05 control=on\n");
  EXPECT_EQ(board.read(control("ff920000.tqa")), "auto\n");
  // Master 4 belongs to the tqa device only, so the lxo device's control is not written by set.
  EXPECT_EQ(board.read(control("ff930000.lxo")), "untouched\n");
  EXPECT_EQ(board.read("/vboard/io/ffad0808"), "00000005\n");

  r = board.zym({"-io-qos", "get"});
  // The get output is the prefix, the usage text and then the translated file's contents, with
  // nothing between them.
  EXPECT_EQ(r.out, "io_qos get... " + kSetUsage + board.read(kDump + "/translate_io_priority.txt"));
  EXPECT_EQ(board.read(kDump + "/translate_io_priority.txt"),
            kHeading +
                "     [0]:       gpu_r_qos:   0xffaa0008:   0 \n"
                "     [1]:       gpu_w_qos:   0xffaa0088:   0 \n"
                "     [2]:    vio0_lxo_qos:   0xffad0008:   2 \n"
                "     [3]:    vio1_lxo_qos:   0xffad0408:   2 \n"
                "     [4]:  vio2_tqa_r_qos:   0xffad0808:   1 \n"
                "     [5]:  vio2_tqa_w_qos:   0xffad0888:   0 \n"
                "     [6]:         vpu_qos:   0xffae0008:   1 \n"
                "     [7]:      cpum_r_qos:   0xffa80088:   3 \n"
                "     [8]:      cpum_w_qos:   0xffa80108:   3 \n"
                "     [9]:        cpup_qos:   0xffa80008:   3 \n");
  std::string listing = board.read(kDump + "/io_priority.txt");
  EXPECT_EQ(listing.substr(0, listing.find('\n')), "[0]:       gpu_r_qos: ffaa0008:  00000000");
  EXPECT_NE(listing.find("\n[4]:  vio2_tqa_r_qos: ffad0808:  00000005\n"), std::string::npos);
  // Every register is read while its master is powered on; a device shared
  // by two masters is switched for each.
  std::string calls = board.read("/vboard/io_calls");
  // Masters 4 and 5 share the tqa device; two consecutive calls both reading control=on mean it is
  // switched on again for the second register.
  EXPECT_NE(calls.find("io 0xffad0808 control=on\nio 0xffad0888 control=on\n"), std::string::npos)
      << calls;
  EXPECT_EQ(board.read(control("ff920000.tqa")), "auto\n");
  // get reads masters 2 and 3 too, so the lxo device ends at auto as well.
  EXPECT_EQ(board.read(control("ff930000.lxo")), "auto\n");
}

TEST(IoQos, MasterWithoutDeviceIsSetWithoutPowerControl) {
  vb::Board board("vn4820");
  // Every device control is marked before the run, so a stray power-control write would show.
  for (const char* device : {"ffa30000.gpu", "ff930000.lxo", "ff940000.lxo", "ff920000.tqa",
                             "ff9a0000.vpu-service"}) {
    board.write(control(device), "untouched\n");
  }
  board.write("/vboard/trace", "");
  vb::Result r = board.zym({"-io-qos", "set", "7", "3"});
  EXPECT_EQ(r.out, "io_qos set... io_num:7 pri_num:3\nio_qos set SUCCESS !!!\n");
  // Master 7 (cpum_r_qos) has no device: the trace holds only the io write, and priority 3 is
  // written as 0x0f.
  EXPECT_EQ(board.read("/vboard/trace"), "io 0xffa80088 0x0f\n");
  EXPECT_EQ(board.read("/vboard/io/ffa80088"), "0000000f\n");
  for (const char* device : {"ffa30000.gpu", "ff930000.lxo", "ff920000.tqa"}) {
    EXPECT_EQ(board.read(control(device)), "untouched\n") << device;
  }
}

TEST(IoQos, ErrorsPrintTheHelpAndThePresentPriorities) {
  vb::Board board("vn4830");
  // No newline at its end; kHelp supplies the next one.
  const std::string mismatch = "\nERR:io_qos input parameter didn't match ! ";
  struct Case {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"set", "9", "1"}, "\nERR: io_num is illegal ! io_num:9 \n"},
      {{"set", "6", "0"}, "\nERR: io_num is illegal ! io_num:6 \n"},
      {{"set", "1", "4"}, "\nERR: pri_num is illegal ! io_num:4 \n"},
      {{"set", "x", "1"}, "\nERR: parameter is illegal !\n io_num:-1 pri_num:1\n"},
      {{"set", "", "7"}, "\nERR: pri_num is illegal ! io_num:7 \n"},
      {{"set", "1"}, mismatch},
      {{"get", "now"}, mismatch},
      {{}, mismatch},
      {{"set", "1", "1", "1", "1"}, mismatch},
      {{"show"}, "\nERR: io_num is illegal !\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"-io-qos"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    vb::Result r = board.zym(words);
    // Names the failing case by its first word after -io-qos, or "(alone)" when there is none.
    std::string label = words.size() > 1 ? words[1] + " ..." : "(alone)";
    EXPECT_EQ(r.status, 0) << label;
    EXPECT_EQ(r.out, c.error + kHelp + board.read(kDump + "/translate_io_priority.txt")) << label;
  }
  // Nothing was set: the registers are the board's first values.
  EXPECT_EQ(board.read(kDump + "/translate_io_priority.txt"),
            kHeading +
                "     [0]:         gpu_qos:   0xff520008:   0 \n"
                "     [1]:          lxo_m0:   0xff550108:   2 \n"
                "     [2]:          lxo_m1:   0xff550188:   2 \n"
                "     [3]:        tqa_rd_m:   0xff550008:   0 \n"
                "     [4]:        tqa_wr_m:   0xff550088:   0 \n"
                "     [5]:         cpu_qos:   0xff508008:   3 \n");
}

TEST(IoQos, ChipWithoutMastersListsOnlyTheHeading) {
  // vn487x lists no masters, so get prints only kSetUsage and the heading.
  vb::Board board("vn487x");
  // A listing left by an earlier run must not be shown as this chip's.
  board.write(kDump + "/io_priority.txt", "[0]:       gpu_r_qos: ffaa0008:  00000005\n");
  vb::Result r = board.zym({"-io-qos", "get"});
  EXPECT_EQ(r.out, "io_qos get... " + kSetUsage + kHeading);
  EXPECT_EQ(board.read(kDump + "/translate_io_priority.txt"), kHeading);

  r = board.zym({"-io-qos", "set", "0", "1"});
  // With no masters, io_num 0 is already out of range.
  EXPECT_EQ(r.out, "\nERR: io_num is illegal ! io_num:0 \n" + kHelp + kHeading);
}

TEST(IoQos, WithoutDevMem) {
  vb::Board board("vn4820");
  // Without /dev/mem, set fails after its first line, and the empty trace shows no io call was
  // made.
  board.fault("missing", "/dev/mem");
  board.write("/vboard/trace", "");
  vb::Result r = board.zym({"-io-qos", "set", "4", "1"});
  EXPECT_EQ(r.out,
            "io_qos set... io_num:4 pri_num:1\n\nERR:io_qos set failed !!!  \n"
            "The file=/dev/mem cann't open \n");
  EXPECT_EQ(board.read("/vboard/trace"), "");

  r = board.zym({"-io-qos", "get"});
  // get prints the open failure before the usage text, and its listing becomes the single "No such
  // file" line, which is also what io_priority.txt holds.
  EXPECT_EQ(r.out, "io_qos get... The file=/dev/mem cann't open \n" + kSetUsage +
                       "No such file on /dev/mem\n");
  EXPECT_EQ(board.read(kDump + "/io_priority.txt"), "No such file on /dev/mem\n");
  EXPECT_EQ(board.read("/vboard/trace"), "");
}

TEST(IoQos, FailedReadingsShowNoPriority) {
  vb::Board board("vn4830");
  // With no io tool, each register read fails, and its priority column shows "unknown" instead of
  // a number.
  board.fault("notool", "io");
  vb::Result r = board.zym({"-io-qos", "get"});
  std::string translated = board.read(kDump + "/translate_io_priority.txt");
  EXPECT_EQ(translated,
            kHeading +
                "     [0]:         gpu_qos:   0xff520008:   unknown \n"
                "     [1]:          lxo_m0:   0xff550108:   unknown \n"
                "     [2]:          lxo_m1:   0xff550188:   unknown \n"
                "     [3]:        tqa_rd_m:   0xff550008:   unknown \n"
                "     [4]:        tqa_wr_m:   0xff550088:   unknown \n"
                "     [5]:         cpu_qos:   0xff508008:   unknown \n");
}

TEST(IoQos, UnsupportedPlatform) {
  vb::Board board("vn4820", {"--android", "7"});
  // An Android 7 board reporting this SDK version is refused before anything is read, so no
  // listing file is made.
  board.write("/vboard/props/ro.vnsdk.version", "ANDROID6_VN_SDK");
  vb::Result r = board.zym({"-io-qos", "get"});
  EXPECT_EQ(r.out, "This platform is not supported... \n");
  EXPECT_FALSE(board.exists(kDump + "/io_priority.txt"));
}

}  // namespace
