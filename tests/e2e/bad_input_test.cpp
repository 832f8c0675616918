// Boards that treat the tool badly: nodes that refuse writes, working
// folders that cannot be written, names that are shell code, rates beyond
// the int range, -i pairs before commands that read fixed word places, and
// runs interrupted by a Ctrl-C or SIGTERM. One table: a board set-up, a
// command, what it must print and what it must leave on the board.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e/board_cases.h"
#include "harness/board.h"

namespace {

using board_cases::host_mounts;
using board_cases::kAbsent;
using board_cases::kAnyOutput;
using board_cases::processes_in;
using board_cases::slurp;
using board_cases::Step;

// One row of the table. The setup steps go to board_cases::prepare in order, then the command runs
// on a board of the given chip. A nonzero signal sends the run through run_interrupted instead of
// vb::runProgram, and its status is then 128 plus the signal, e.g. SIGINT 2 gives 130.
struct Case {
  const char* name;
  const char* chip;
  std::vector<Step> setup;
  std::vector<std::string> command;  // run with `vboard run DIR --`
  int signal;  // sent to the run's process group, as a Ctrl-C is
               // (SIGINT, SIGTERM, SIGHUP, SIGQUIT), or 0
  std::string signalWhen;  // the board file whose appearance shows that the
                           // run is under way: the signal goes then
  int status;
  // Compared whole unless it is kAnyOutput; outHas and outLacks are checked either way, so a case
  // can pin the exact output and still name parts.
  std::string out;  // the whole standard output, or kAnyOutput
  std::vector<std::string> outHas, outLacks;  // parts of standard output
  // kAbsent as contents means the path must not exist after the run; any other string must equal
  // the file exactly.
  std::vector<std::pair<std::string, std::string>> files;  // board file, contents
};

const std::string kRegulators = "/sys/kernel/debug/regulator/";
const std::string kClkSummary = "/sys/kernel/debug/clk/clk_summary";
// The clock-summary row that DdrRateBeyondInt swaps for an 11-digit rate. 99999999999 Hz is held
// to the int maximum 2147483647, which prints as 2147 MHz.
const std::string kDdrRow = "ddrphy                      1        1        0   528000000";
// "vdd_" plus 230 letters is a 234-character regulator name, long enough that the shell line built
// for it passes the length limit that VolSetLineTooLong expects to see reported.
const std::string kLongName = "vdd_" + std::string(230, 'a');
// Made once the dump has set the composer-log properties.
const std::string kSecondSnapshot = "/data/zy-m-file/dumpInfo/log_1";
// A vn4830 board tuned otherwise than -sys-set leaves it, and a `cat`
// that holds the first status report's read of the thermal policy (the
// clocks pinned for -tqa perf) until the run is stopped.
const std::string kCpu0 = "/sys/devices/system/cpu/cpu0/cpufreq/";
// The GPU devfreq folder sits under the platform device folder, so kGpuFreq is built from kGpuDev.
const std::string kGpuDev = "/sys/devices/platform/ff400000.gpu/";
const std::string kGpuFreq = kGpuDev + "devfreq/ff400000.gpu/";
const std::string kDmc = "/sys/devices/platform/dmc/devfreq/dmc/";
const std::string kZone0 = "/sys/class/thermal/thermal_zone0/";
// Written during set-up and also given as the TqaPerf cases' expected files, so those cases check
// that the run leaves each of these files exactly as it found it.
const std::vector<std::pair<std::string, std::string>> kTuned = {
    {kCpu0 + "scaling_governor", "ondemand\n"}, {kGpuFreq + "governor", "powersave\n"},
    {kDmc + "governor", "simple_ondemand\n"},   {kZone0 + "policy", "step_wise\n"},
    {kZone0 + "cdev0/cur_state", "2\n"},        {kGpuDev + "power_policy", "[coarse_demand] always_on\n"}};
// The mark file for the TqaPerf cases: run_interrupted waits for it to appear before sending the
// signal.
const std::string kPerfHeld = "/data/held";
// Writes each kTuned file, then puts a script in place of /system/bin/cat. Only when an argument
// contains thermal_zone0/policy and the mark does not yet exist, the script creates the mark and
// sleeps 30 s; later reads pass straight to the real cat, so only the first policy read is held.
std::vector<Step> tuned_and_held() {
  std::vector<Step> steps;
  for (const auto& [path, text] : kTuned) steps.push_back({"write", path, text, ""});
  steps.push_back({"script", "/system/bin/cat",
                   "#!/bin/sh\ncase \"$*\" in *thermal_zone0/policy*) [ -e " + kPerfHeld + " ] || { touch " +
                       kPerfHeld + "; sleep 30; } ;; esac\nexec /usr/bin/cat \"$@\"\n",
                   ""});
  return steps;
}
// The line a signalled -tqa perf run must print; e.g. perf_stopped(SIGTERM) names signal 15.
std::string perf_stopped(int sig) {
  return "\n-tqa perf stopped by signal " + std::to_string(sig) + ", governors and thermal control restored\n";
}

// Makes both dmc devfreq paths missing, which leaves the clock summary as the DDR source that the
// cases using this set-up check.
const std::vector<Step> kNoDmcDevfreq = {{"fault", "/sys/class/devfreq/dmc", "missing", ""},
                                         {"fault", "/sys/devices/platform/dmc", "missing", ""}};

// The whole expected output of the IBefore cases; e.g. refused("-ext") names -ext twice.
std::string refused(const std::string& command) {
  return "\nERR: -i before " + command + " is refused: " + command +
         " reads its words at fixed places. Nothing was done.\n";
}

// Takes a by value and returns it with b's steps after its own; because set-up steps run in order,
// a's faults are made before b's writes.
std::vector<Step> join(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Fields follow Case's order; rows run without a signal give 0 and an empty mark.
const Case kCases[] = {
    // -vol set: success only when the regulator reads back the value.
    {"VolSetOnReadOnlyNode", "vn4820",
     {{"fault", kRegulators + "vdd_arm/voltage", "readonly", ""}},
     {"zy-m", "-vol", "set", "0", "700000"}, 0, "", 0,
     "\nERR:Voltage set failed! vdd_arm is at 1100000 uV, not 700000 uV\n\n", {}, {},
     {{kRegulators + "vdd_arm/voltage", "1100000\n"}}},
    {"VolSetLineTooLong", "vn4820",
     {{"write", kRegulators + kLongName + "/voltage", "900000\n", ""}},
     {"zy-m", "-vol", "set", "0", "700000"}, 0, "", 0, kAnyOutput,
     {"ERROR: shell line of 270 characters is longer than 249, refused",
      "\nERR:Voltage set failed! " + kLongName + " is at 900000 uV, not 700000 uV\n\n"},
     {"success"},
     {{kRegulators + kLongName + "/voltage", "900000\n"}}},
    {"VolSetWithStaleListInReadOnlyFolder", "vn4820",
     {{"write", "/data/zy-m-file/vol/all_vdd.log", "vdd_gone\n", ""},
      {"fault", "/data/zy-m-file/vol", "readonly", ""}},
     {"zy-m", "-vol", "set", "0", "700000"}, 0, "", 0,
     "ERROR: the capture /data/zy-m-file/vol/all_vdd.log cannot be written (Read-only file system)\n"
     "The file=/data/zy-m-file/vol/all_vdd.log cann't open \n"
     "\nERR:Voltage input Id illegality! Your input:0 ,Please input 0~-1\n\n",
     {}, {},
     {{kRegulators + "vdd_gone", kAbsent}, {kRegulators + "vdd_arm/voltage", "1100000\n"}}},
    // Names from the kernel stay names in shell lines.
    {"RegulatorNamesThatAreShellCode", "vn4820",
     {{"write", kRegulators + "vdd;touch ran;/voltage", "900000\n", ""},
      {"write", kRegulators + "vdd;touch ran;/consumers", "c1\n", ""},
      {"write", kRegulators + "vdd_q'`touch ran2`$x\\/voltage", "800000\n", ""},
      {"write", kRegulators + "vdd_q'`touch ran2`$x\\/consumers", "c2\n", ""}},
     {"zy-m", "-vol", "get"}, 0, "", 0, kAnyOutput,
     {"vdd_name:[ vdd;touch ran; ]\nvoltage:\n900000 uV\n\nconsumers:\nc1\n",
      "vdd_name:[ vdd_q'`touch ran2`$x\\ ]\nvoltage:\n800000 uV\n\nconsumers:\nc2\n"},
     {}, {{"/ran", kAbsent}, {"/ran2", kAbsent}}},
    {"VolSetOnRegulatorNamedWithQuotes", "vn4820",
     {{"write", kRegulators + "vdd_'q'/voltage", "900000\n", ""}},
     {"zy-m", "-vol", "set", "0", "700000"}, 0, "", 0,
     "\nVoltage set success! Your set 700000 uV into vdd_'q'\n\n", {}, {},
     {{kRegulators + "vdd_'q'/voltage", "700000\n"}}},
    {"GpuDeviceNameThatIsShellCode", "vn487x",
     {{"fault", "/sys/devices/platform/fb000000.gpu", "missing", ""},
      {"dir", "/sys/devices/platform/x;touch${IFS}ran;.gpu", "", ""}},
     {"zy-m", "-dump-info"}, 0, "", 0, kAnyOutput, {"-dump-info END !!!"}, {},
     {{"/ran", kAbsent}}},
    // Captures that cannot be written are reported, never read as this run's.
    {"IoQosGetInReadOnlyFolder", "vn4830",
     {{"write", "/data/zy-m-file/dumpInfo/io_priority.txt", "STALE\n", ""},
      {"write", "/data/zy-m-file/dumpInfo/translate_io_priority.txt", "STALE\n", ""},
      {"fault", "/data/zy-m-file/dumpInfo", "readonly", ""}},
     {"zy-m", "-io-qos", "get"}, 0, "", 0,
     "io_qos get... ERROR: the capture /data/zy-m-file/dumpInfo/io_priority.txt cannot be written "
     "(Read-only file system)\n"
     "set cmds: zy-m -io-qos set [io_num] [pri_num]\n    demo: zy-m -io-qos set 4 1\n"
     "    demo: zy-m -io-qos set 0 0",
     {}, {}, {}},
    {"ClockSummaryCaptureInReadOnlyFolder", "vn4830",
     join(kNoDmcDevfreq, {{"write", "/data/zy-m-file/sysSet/ddr.log", "ddrphy 1 1 0 123000000\n", ""},
                          {"fault", "/data/zy-m-file/sysSet", "readonly", ""}}),
     {"zy-m", "-sys-set", "info"}, 0, "", 0, kAnyOutput,
     {"GPU\tfreq=400 Mhz\n"
      "ERROR: the capture /data/zy-m-file/sysSet/ddr.log cannot be written (Read-only file system)\n"
      "The file=/data/zy-m-file/sysSet/ddr.log cann't open \nGPU utilisation:"},
     {"DDR\tfreq"}, {}},
    {"ClockSummaryDirectoryInPlaceOfCapture", "vn4830",
     join(kNoDmcDevfreq, {{"dir", "/data/zy-m-file/sysSet/ddr.log", "", ""}}),
     {"zy-m", "-sys-set", "info"}, 0, "", 0, kAnyOutput,
     {"ERROR: the capture /data/zy-m-file/sysSet/ddr.log cannot be written (Is a directory)\n"
      "The file=/data/zy-m-file/sysSet/ddr.log cann't open \n"},
     {"DDR\tfreq"}, {}},
    {"KernelVersionIsADirectory", "vn4830", {{"dir", "/data/zy-m-file/kernel_version", "", ""}},
     {"zy-m", "-v"}, 0, "", 0,
     "ERROR: the capture /data/zy-m-file/kernel_version cannot be written (Is a directory)\n"
     "The file=/data/zy-m-file/kernel_version cann't open \n\nThe zy-m version is: v2.0\n\n",
     {}, {}, {}},
    // Rates beyond the int range are held to it.
    {"DdrRateBeyondInt", "vn4830",
     join(kNoDmcDevfreq,
          {{"replace", kClkSummary, kDdrRow,
            "ddrphy                      1        1        0   99999999999"}}),
     {"zy-m", "-sys-set", "info"}, 0, "", 0, kAnyOutput, {"DDR\tfreq=2147 Mhz (from clk_summary)\n"}, {},
     {}},
    {"AcceleratorRateBeyondInt", "vn4830",
     {{"replace", kClkSummary, "aclk_tqa                       1        1        0   300000000",
       "aclk_tqa                       1        1        0   99999999999"}},
     {"zy-m", "-tqa", "perf"}, 0, "", 0, kAnyOutput, {"rgba8888 1920x1080 -> rgba8888 1920x1080 test"},
     {"theroy time is -"}, {}},
    // -i pairs before a command that reads fixed word places.
    {"IBeforeVolSet", "vn4820", {}, {"zy-m", "-i", "set", "-vol", "1"}, 0, "", 0,
     refused("-vol"), {}, {},
     {{kRegulators + "vdd_arm/voltage", "1100000\n"}, {"/vboard/trace", kAbsent}}},
    {"IBeforeExt", "vn4820",
     {{"script", "/data/zy-m-file/ext/x", "#!/bin/sh\ntouch /data/ran\n", ""}},
     {"zy-m", "-i", "x", "-ext", "probe"}, 0, "", 0, refused("-ext"), {}, {},
     {{"/data/ran", kAbsent}}},
    {"IBeforeIoQosSet", "vn4820", {}, {"zy-m", "-i", "a", "-io-qos", "set", "4", "1"}, 0, "", 0,
     refused("-io-qos"), {}, {}, {{"/vboard/trace", kAbsent}}},
    {"IBeforeHwc", "vn4820", {}, {"zy-m", "-i", "a", "-hwc", "-enable-hwc"}, 0, "", 0,
     refused("-hwc"), {}, {}, {{"/vboard/trace", kAbsent}}},
    // Interrupted runs.
    {"DumpInfoHwcCtrlC", "vn4830",
     {{"write", "/vboard/props/vendor.hwc.log", "3", ""}},
     {"zy-m", "-dump-info", "300", "-hwc"}, SIGINT, kSecondSnapshot, 130, kAnyOutput,
     {"\n-dump-info stopped by signal 2, sys.hwc.log and vendor.hwc.log restored\n"}, {"END"},
     {{"/vboard/props/sys.hwc.log", "null"}, {"/vboard/props/vendor.hwc.log", "3"},
      {"/data/zy-m-file/dumpInfo.tar", kAbsent}}},
    {"DumpInfoHwcSigterm", "vn4830",
     {{"write", "/vboard/props/sys.hwc.log", "1", ""}},
     {"zy-m", "-dump-info", "300", "-hwc"}, SIGTERM, kSecondSnapshot, 143, kAnyOutput,
     {"\n-dump-info stopped by signal 15, sys.hwc.log and vendor.hwc.log restored\n"}, {},
     {{"/vboard/props/sys.hwc.log", "1"}, {"/vboard/props/vendor.hwc.log", "null"}}},
    {"DumpInfoHwcHangUp", "vn4830",
     {{"write", "/vboard/props/vendor.hwc.log", "3", ""}},
     {"zy-m", "-dump-info", "300", "-hwc"}, SIGHUP, kSecondSnapshot, 129, kAnyOutput,
     {"\n-dump-info stopped by signal 1, sys.hwc.log and vendor.hwc.log restored\n"}, {"END"},
     {{"/vboard/props/sys.hwc.log", "null"}, {"/vboard/props/vendor.hwc.log", "3"}}},
    {"DumpInfoHwcQuit", "vn4830",
     {{"write", "/vboard/props/sys.hwc.log", "7", ""}},
     {"zy-m", "-dump-info", "300", "-hwc"}, SIGQUIT, kSecondSnapshot, 131, kAnyOutput,
     {"\n-dump-info stopped by signal 3, sys.hwc.log and vendor.hwc.log restored\n"}, {"END"},
     {{"/vboard/props/sys.hwc.log", "7"}, {"/vboard/props/vendor.hwc.log", "null"}}},
    // Stopped while the clocks are pinned, the accelerator's performance
    // test gives back the governors and thermal control it found.
    {"TqaPerfCtrlC", "vn4830", tuned_and_held(), {"zy-m", "-tqa", "perf"}, SIGINT, kPerfHeld, 130, kAnyOutput,
     {perf_stopped(SIGINT)}, {"test ok", "test fail"}, kTuned},
    {"TqaPerfSigterm", "vn4830", tuned_and_held(), {"zy-m", "-tqa", "perf"}, SIGTERM, kPerfHeld, 143, kAnyOutput,
     {perf_stopped(SIGTERM)}, {"test ok", "test fail"}, kTuned},
    {"TqaPerfHangUp", "vn4830", tuned_and_held(), {"zy-m", "-tqa", "perf"}, SIGHUP, kPerfHeld, 129, kAnyOutput,
     {perf_stopped(SIGHUP)}, {"test ok", "test fail"}, kTuned},
    {"BoardCtrlCWhileCommandIgnoresIt", "vn4830", {},
     {"sh", "-c", "trap '' INT; touch /data/trapped; sleep 4; cat /sys/class/devfreq/dmc/cur_freq"}, SIGINT,
     "/data/trapped", 130, "", {}, {}, {}},
};

// gtest calls this to print a parameter, so failures and listings show the case name instead of
// the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Whether `pid` has ended within `seconds` (its status in *wstatus).
bool ended_within(pid_t pid, double seconds, int* wstatus) {
  // Polls every 20 ms, 50 times a second: 20 seconds means 1000 polls. With WNOHANG, waitpid
  // returns 0 while the child still runs.
  for (int tick = 0; tick < seconds * 50; ++tick) {
    if (waitpid(pid, wstatus, WNOHANG) == pid) return true;
    usleep(20 * 1000);
  }
  return false;
}

// Runs argv in a process group of its own and, once `mark` exists, sends
// `sig` to the group, as a Ctrl-C goes to the terminal's group. A run that
// still hangs 20 s later is killed (status 137).
vb::Result run_interrupted(const std::vector<std::string>& argv, const std::string& mark, int sig) {
  // mkstemp rewrites these arrays in place with the names it created, which slurp and unlink use
  // later, so they must be writable arrays and not literals.
  char outPath[] = "/tmp/zym-out-XXXXXX", errPath[] = "/tmp/zym-err-XXXXXX";
  const int out = mkstemp(outPath), err = mkstemp(errPath);
  std::vector<char*> args;
  // execv needs a null-ended array of char pointers; the c_str pointers stay valid because argv
  // outlives the exec.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leads a new session and process group whose id is its pid, so kill(-pid) reaches
    // it and everything it starts in that group, without reaching this test process.
    setsid();
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(args[0], args.data());
    // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  // The child holds its own copies of the capture descriptors; the parent's copies are no longer
  // needed.
  close(out);
  close(err);
  int wstatus = 0;
  struct stat st;
  // Waits at most 1000 ticks of 20 ms, 20 s, for the mark; the signal is sent even if the mark
  // never appears.
  for (int tick = 0; tick < 1000 && stat(mark.c_str(), &st) != 0; ++tick) usleep(20 * 1000);
  // A negative pid sends the signal to every process in the group, as a terminal does.
  kill(-pid, sig);
  // A run still alive 20 s after the signal is killed; SIGKILL 9 then reads as status 137.
  if (!ended_within(pid, 20, &wstatus)) {
    kill(-pid, SIGKILL);
    waitpid(pid, &wstatus, 0);
  }
  // Shell-style status: a run ended by a signal gives 128 plus its number, e.g. SIGTERM 15 gives
  // 143; otherwise the exit code.
  vb::Result r{WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus), slurp(outPath), slurp(errPath)};
  unlink(outPath);
  unlink(errPath);
  return r;
}

vb::Result run(const vb::Board& board, const Case& c) {
  // ZYM_BUILD_DIR is a string literal joined at compile time; the command follows "--" so vboard
  // runs it on this board's folder.
  std::vector<std::string> argv = {ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--"};
  argv.insert(argv.end(), c.command.begin(), c.command.end());
  if (c.signal == 0) return vb::runProgram(argv);
  // The mark is a board path; board.host turns it into the host path that stat checks.
  return run_interrupted(argv, board.host(c.signalWhen), c.signal);
}

class BadInput : public ::testing::TestWithParam<Case> {};

TEST_P(BadInput, PrintsAndLeaves) {
  const Case& c = GetParam();
  vb::Board board(c.chip);
  for (const Step& step : c.setup) {
    board_cases::prepare(board, step);
    // prepare may end the test with a fatal assertion; nothing is run on a board whose set-up
    // failed.
    if (HasFatalFailure()) return;
  }
  vb::Result r = run(board, c);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.out != kAnyOutput) {
    EXPECT_EQ(r.out, c.out);
  }
  // A failure shows the missing or unwanted part and then the whole output.
  for (const std::string& part : c.outHas) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n--\n" << r.out;
  for (const std::string& part : c.outLacks) EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n--\n" << r.out;
  for (const auto& [path, contents] : c.files) {
    if (contents == kAbsent) {
      EXPECT_FALSE(board.exists(path)) << path;
    } else {
      EXPECT_EQ(board.read(path), contents) << path;
    }
  }
  // After every case, signalled ones included, no process may still run in the board's folder and
  // the host must have no mount of it.
  EXPECT_EQ(processes_in(board.dir()), std::vector<std::string>{});
  EXPECT_EQ(host_mounts().find(board.dir()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Boards, BadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace

// Finds a case by name: it gives the exact output if one is set, otherwise the first required
// part, or "" if there is none, with the expected status. An unknown name gives {"", 0}.
board_cases::Outcome board_cases::bad_input_outcome(const std::string& name) {
  for (const Case& c : kCases) {
    if (name != c.name) continue;
    return {c.out != kAnyOutput ? c.out : c.outHas.empty() ? "" : c.outHas.front(), c.status};
  }
  return {"", 0};
}
