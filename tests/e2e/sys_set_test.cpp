// -sys-set on virtual boards whose cpufreq, devfreq and thermal nodes behave
// as the kernel's: which nodes each code writes and in which order (the
// board's write journal), the fixed frequencies chosen, and the clocks the
// report then shows.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

// Each journal line is a node's full path, a space and the value written to it, so an expected
// line is built by appending " value\n" to a path.
const char kJournal[] = "/vboard/sysfs-writes";

// The board's journal since the last call, emptied for the next run.
std::string takeWrites(const vb::Board& board) {
  const std::string writes = board.read(kJournal);
  // Clearing the journal after reading it means the next comparison sees only the next run's
  // writes; without it, each operation's expectation would also have to carry every earlier write
  // on the same board.
  board.write(kJournal, "");
  return writes;
}

// What each step of an operation writes on one board, as journal lines.
struct BoardWrites {
  const char* chip;
  // Keys are the step names used in Operation::steps ("off", "C", "g2", "hold"...); each value
  // holds that step's journal lines in the order the tool writes them.
  std::map<std::string, std::string> steps;
};

// The node may already carry the value after a space, so one call yields a whole journal line:
// cpufreq(4, "scaling_setspeed 600000\n") gives
// "/sys/devices/system/cpu/cpu4/cpufreq/scaling_setspeed 600000\n".
std::string cpufreq(int cpu, const std::string& node) {
  return "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cpufreq/" + node;
}

// These directory paths end in '/' so node names are appended directly; they are the same on both
// boards.
const std::string kZone0 = "/sys/class/thermal/thermal_zone0/";
const std::string kZone1 = "/sys/class/thermal/thermal_zone1/";
const std::string kDmc = "/sys/devices/platform/dmc/devfreq/dmc/";

// vn4810: two clusters, Mali GPU ff9a0000.gpu with the driver's power policy.
BoardWrites vn4810() {
  // gpu is a directory, but power is a node without a trailing slash, so its journal lines are
  // written as power + " always_on\n".
  const std::string gpu = "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/";
  const std::string power = "/sys/devices/platform/ff9a0000.gpu/power_policy";
  // "off" switches both thermal zones to user_space before zeroing the cooling devices, in the
  // order cdev2, cdev0, cdev1. "hold" and "release" are empty strings unless the build is level
  // 30, so they add nothing to an expectation on other builds. Here "G" also writes always_on to
  // the power policy.
  return {"vn4810",
          {{"off", kZone0 + "policy user_space\n" + kZone1 + "policy user_space\n" + kZone0 +
                       "cdev2/cur_state 0\n" + kZone0 + "cdev0/cur_state 0\n" + kZone0 +
                       "cdev1/cur_state 0\n"},
           {"C", cpufreq(0, "scaling_governor performance\n") + cpufreq(4, "scaling_governor performance\n")},
           {"G", gpu + "governor performance\n" + power + " always_on\n"},
           {"D", kDmc + "governor performance\n"},
           {"g2", gpu + "governor userspace\n" + gpu + "userspace/set_freq 400000000\n"},
           {"g0", gpu + "governor userspace\n" + gpu + "userspace/set_freq 200000000\n"},
           {"d2", kDmc + "governor userspace\n" + kDmc + "userspace/set_freq 666000000\n"},
           {"d0", kDmc + "governor userspace\n" + kDmc + "userspace/set_freq 200000000\n"},
           {"c3", cpufreq(0, "scaling_governor userspace\n") + cpufreq(0, "scaling_setspeed 1008000\n") +
                      cpufreq(4, "scaling_governor userspace\n") + cpufreq(4, "scaling_setspeed 1008000\n")},
           {"c1", cpufreq(0, "scaling_governor userspace\n") + cpufreq(0, "scaling_setspeed 600000\n") +
                      cpufreq(4, "scaling_governor userspace\n") + cpufreq(4, "scaling_setspeed 600000\n")},
           {"reset", cpufreq(0, "scaling_governor interactive\n") +
                         cpufreq(4, "scaling_governor interactive\n") + gpu + "governor simple_ondemand\n" +
                         kDmc + "governor dmc_ondemand\n" + kZone0 + "policy power_allocator\n" + kZone1 +
                         "policy power_allocator\n"},
           {"hold", ZYM_API_LEVEL == 30 ? power + " always_on\n" : ""},
           {"release", ZYM_API_LEVEL == 30 ? power + " coarse_demand\n" : ""}}};
}

// vn4830: one cluster, Mali GPU ff400000.gpu without the Mali policy write.
BoardWrites vn4830() {
  // Compared with vn4810: one thermal zone and two cooling devices, only CPU0 is written, "G" has
  // no power policy line, and the DMC levels are 450 MHz and 194 MHz.
  const std::string gpu = "/sys/devices/platform/ff400000.gpu/devfreq/ff400000.gpu/";
  const std::string power = "/sys/devices/platform/ff400000.gpu/power_policy";
  return {"vn4830",
          {{"off", kZone0 + "policy user_space\n" + kZone0 + "cdev0/cur_state 0\n" + kZone0 +
                       "cdev1/cur_state 0\n"},
           {"C", cpufreq(0, "scaling_governor performance\n")},
           {"G", gpu + "governor performance\n"},
           {"D", kDmc + "governor performance\n"},
           {"g2", gpu + "governor userspace\n" + gpu + "userspace/set_freq 400000000\n"},
           {"g0", gpu + "governor userspace\n" + gpu + "userspace/set_freq 200000000\n"},
           {"d2", kDmc + "governor userspace\n" + kDmc + "userspace/set_freq 450000000\n"},
           {"d0", kDmc + "governor userspace\n" + kDmc + "userspace/set_freq 194000000\n"},
           {"c3", cpufreq(0, "scaling_governor userspace\n") + cpufreq(0, "scaling_setspeed 1008000\n")},
           {"c1", cpufreq(0, "scaling_governor userspace\n") + cpufreq(0, "scaling_setspeed 600000\n")},
           {"reset", cpufreq(0, "scaling_governor interactive\n") + gpu + "governor simple_ondemand\n" +
                         kDmc + "governor dmc_ondemand\n" + kZone0 + "policy power_allocator\n"},
           {"hold", ZYM_API_LEVEL == 30 ? power + " always_on\n" : ""},
           {"release", ZYM_API_LEVEL == 30 ? power + " coarse_demand\n" : ""}}};
}

struct Operation {
  std::vector<std::string> words;
  // Names are separated by spaces and must all be keys of BoardWrites::steps; an empty string
  // means the operation writes nothing.
  const char* steps;  // step names, in the order their writes must happen
};

// A plain level pins the two other domains to performance first and then sets the named domain:
// "gpu mid" is "C D g2". "high" uses that domain's performance step, and "-alone" leaves the other
// domains untouched. Each sequence is bracketed by hold, off and release.
const Operation kOperations[] = {
    {{"perf"}, "hold off C G D release"},
    {{"reset"}, "hold off reset release"},
    {{"info"}, ""},
    {{"gpu", "high"}, "hold off C G D release"},
    {{"gpu", "mid"}, "hold off C D g2 release"},
    {{"gpu", "low"}, "hold off C D g0 release"},
    {{"ddr", "high"}, "hold off C G D release"},
    {{"ddr", "mid"}, "hold off C G d2 release"},
    {{"ddr", "low"}, "hold off C G d0 release"},
    {{"cpu", "high"}, "hold off C G D release"},
    {{"cpu", "mid"}, "hold off G D c3 release"},
    {{"cpu", "low"}, "hold off G D c1 release"},
    {{"gpu", "high", "-alone"}, "hold off G release"},
    {{"gpu", "mid", "-alone"}, "hold off g2 release"},
    {{"gpu", "low", "-alone"}, "hold off g0 release"},
    {{"ddr", "high", "-alone"}, "hold off D release"},
    {{"ddr", "mid", "-alone"}, "hold off d2 release"},
    {{"ddr", "low", "-alone"}, "hold off d0 release"},
    {{"cpu", "high", "-alone"}, "hold off C release"},
    {{"cpu", "mid", "-alone"}, "hold off c3 release"},
    {{"cpu", "low", "-alone"}, "hold off c1 release"},
};

TEST(SysSetWrites, EveryCodeWritesItsNodesInOrderOnOneAndTwoClusterBoards) {
  // One board per chip serves every operation, so later operations start from the nodes earlier
  // ones left; takeWrites keeps the journals apart.
  for (const BoardWrites& expected : {vn4810(), vn4830()}) {
    vb::Board board(expected.chip);
    for (const Operation& op : kOperations) {
      std::vector<std::string> args = {"-sys-set"};
      args.insert(args.end(), op.words.begin(), op.words.end());
      std::string label = expected.chip;
      for (const std::string& w : op.words) label += " " + w;
      SCOPED_TRACE(label);

      std::string want;
      std::istringstream steps(op.steps);
      // For "hold off C G D release" on vn4830 in a build that is not level 30, this concatenates
      // "", the three "off" lines, the CPU0, GPU and DMC governor lines, and "". at() throws on a
      // name missing from the map, and that fails the test.
      for (std::string step; steps >> step;) want += expected.steps.at(step);
      const vb::Result r = board.zym(args);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(takeWrites(board), want);
      // rfind with position 0 tests for a prefix: the output must begin with the report's first
      // line.
      EXPECT_EQ(r.out.rfind("CPU0\tfreq=", 0), 0u) << r.out;  // nothing failed before the report
    }
  }
}

// The level-30 build keeps the GPU powered around each operation.
std::string onLevel30(const std::string& text) { return ZYM_API_LEVEL == 30 ? text : ""; }

// This is the thermal part of a vn4810 report after "off" has set both zones to user_space.
const std::string kVn4810Thermal = "Temperature control :CPU0 :user_space\nCPU4 :user_space\n";

// After "gpu mid", the GPU reports 400 MHz, its pinned level, while the CPUs and DDR show the
// performance clocks set by the C and D steps.
TEST(SysSetReport, GpuMidPinsTheThirdFrequencyUntilResetHandsEveryDomainBack) {
  vb::Board board("vn4810");
  const std::string pinned = "CPU0\tfreq=1.42 Ghz\nCPU4\tfreq=1.80 Ghz\nGPU\tfreq=400 Mhz\nDDR\tfreq=928 Mhz\n"
                             "GPU utilisation:0~100%:\n12% \n" + kVn4810Thermal;
  vb::Result r = board.zym({"-sys-set", "gpu", "mid"});
  EXPECT_EQ(r.out, pinned);
  EXPECT_EQ(r.err, "");
  // This discards the writes of "gpu mid", so the check after "info" starts from an empty journal.
  takeWrites(board);

  // "info" only reports: it shows the same pinned clocks and writes no node.
  r = board.zym({"-sys-set", "info"});
  EXPECT_EQ(r.out, pinned);
  EXPECT_EQ(takeWrites(board), "");
  // The devfreq nodes answered: the clock summary was not consulted.
  EXPECT_FALSE(board.exists("/data/zy-m-file/sysSet/gpu.log"));
  EXPECT_FALSE(board.exists("/data/zy-m-file/sysSet/ddr.log"));

  // After reset, the report shows the clocks the governors drop to, and the thermal zones are back
  // on power_allocator.
  r = board.zym({"-sys-set", "reset"});
  EXPECT_EQ(r.out, "CPU0\tfreq=0.41 Ghz\nCPU4\tfreq=0.41 Ghz\nGPU\tfreq=200 Mhz\nDDR\tfreq=200 Mhz\n"
                   "GPU utilisation:0~100%:\n12% \n"
                   "Temperature control :CPU0 :power_allocator\nCPU4 :power_allocator\n");
  const std::string gpu = "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/";
  // These read the nodes' contents rather than the journal, so they check the state reset leaves
  // behind.
  EXPECT_EQ(board.read(cpufreq(0, "scaling_governor")), "interactive\n");
  EXPECT_EQ(board.read(cpufreq(4, "scaling_governor")), "interactive\n");
  EXPECT_EQ(board.read(gpu + "governor"), "simple_ondemand\n");
  EXPECT_EQ(board.read(kDmc + "governor"), "dmc_ondemand\n");
  EXPECT_EQ(board.read(kZone0 + "policy"), "power_allocator\n");
  EXPECT_EQ(board.read(kZone1 + "policy"), "power_allocator\n");
}

// On PowerVR, the GPU devfreq directory is named after the rogue device, and the power policy path
// lies under /sys/class/devfreq.
TEST(SysSetReport, PerfAndAloneFormsOnAPowerVrBoard) {
  vb::Board board("vn4850");
  // No power policy node on PowerVR: the level-30 writes fail and say so.
  const std::string noPolicy =
      onLevel30("Could not open file : /sys/class/devfreq/ffa30000.rogue-g6110/device/power_policy \n");
  vb::Result r = board.zym({"-sys-set", "perf"});
  // noPolicy appears twice: once for hold and once for release. Both are empty unless the build is
  // level 30.
  EXPECT_EQ(r.out, noPolicy + noPolicy +
                       "CPU0\tfreq=1.30 Ghz\nCPU4\tfreq=1.51 Ghz\nGPU\tfreq=600 Mhz\nDDR\tfreq=800 Mhz\n"
                       "GPU utilisation:0~100%:\n35% \n" + kVn4810Thermal);
  const std::string gpu = "/sys/devices/platform/ffa30000.rogue-g6110/devfreq/ffa30000.rogue-g6110/";
  // The journal has no power_policy line: the failed opens left nothing, and the G step here has
  // no power policy write.
  EXPECT_EQ(takeWrites(board), kZone0 + "policy user_space\n" + kZone1 + "policy user_space\n" + kZone0 +
                                   "cdev2/cur_state 0\n" + kZone0 + "cdev0/cur_state 0\n" + kZone0 +
                                   "cdev1/cur_state 0\n" + cpufreq(0, "scaling_governor performance\n") +
                                   cpufreq(4, "scaling_governor performance\n") + gpu +
                                   "governor performance\n" + kDmc + "governor performance\n");

  // The utilisation comes from the devfreq load node ("35@400000000Hz").
  r = board.zym({"-sys-set", "gpu", "low", "-alone"});
  // A search rather than equality: only the GPU moves to its lowest level, and DDR keeps the 800
  // MHz that perf set.
  EXPECT_NE(r.out.find("GPU\tfreq=200 Mhz\nDDR\tfreq=800 Mhz\nGPU utilisation:0~100%:\n35% \n"),
            std::string::npos)
      << r.out;
}

// Boards without GPU or DMC devfreq read the clock summary instead.
TEST(SysSetReport, ClockSummaryFallbackBranches) {
  // clk_summary rows are the clock name followed by numeric columns; the leading space matches the
  // summary's indentation.
  const std::string twoGpuRows = " clk_gpu_core  1 1 300000000 0 0\n clk_gpu 1 1 200000000 0 0\n";
  struct Case {
    const char* name;
    const char* kernel;
    bool gpuDevfreq, dmcDevfreq;
    // When gpuDevfreq or dmcDevfreq is false, that domain's devfreq nodes are removed, so its
    // report line comes from clk_summary.
    std::string summary;  // "" keeps the board's own
    std::string gpuLines, ddrLines;
  };
  // The DDR row " ddrphy 1 1 0 800000000 0 50000" is read on 4.19 from the fifth column counting
  // the name (800000000, 800 MHz) and on 4.4 from the fourth (0, 0 MHz). Likewise, the single
  // clk_gpu row gives 300 MHz on 4.19, and on 4.4 the second of two rows gives 200 MHz. The
  // "vn-debug pgpu" lines echo the rows matched for the GPU.
  const Case cases[] = {
      {"aclk_gpu and ddrphy, 4.4", "4.4", false, false, "",
       "GPU\tfreq=400 Mhz (from clk_summary)\n", "DDR\tfreq=528 Mhz (from clk_summary)\n"},
      {"aclk_gpu and ddrphy, 4.19", "4.19", false, false, "",
       "GPU\tfreq=400 Mhz (from clk_summary)\n", "DDR\tfreq=528 Mhz (from clk_summary)\n"},
      {"two clk_gpu rows: the second", "4.4", false, true, twoGpuRows,
       "vn-debug pgpu:" + twoGpuRows.substr(1) + " \nvn-debug pgpu2:clk_gpu 1 1 200000000 0 0\n \n"
       "GPU\tfreq=200 Mhz (from clk_summary)\n",
       "DDR\tfreq=528 Mhz\n"},
      {"one clk_gpu row: that one", "4.19", false, true, " clk_gpu 1 1 0 300000000 0 0\n",
       "vn-debug pgpu:clk_gpu 1 1 0 300000000 0 0\n \nvn-debug pgpu2:(null) \n"
       "GPU\tfreq=300 Mhz (from clk_summary)\n",
       "DDR\tfreq=528 Mhz\n"},
      {"no GPU clock", "4.4", false, true, " xin24m 1 1 24000000 0 0\n",
       "vn-debug pgpu:(null) \nGPU\tclk no found (from clk_summary)\n", "DDR\tfreq=528 Mhz\n"},
      {"ddrphy on 4.19: fifth column", "4.19", true, false, " ddrphy 1 1 0 800000000 0 50000\n",
       "GPU\tfreq=400 Mhz\n", "DDR\tfreq=800 Mhz (from clk_summary)\n"},
      {"the same row on 4.4: fourth column", "4.4", true, false, " ddrphy 1 1 0 800000000 0 50000\n",
       "GPU\tfreq=400 Mhz\n", "DDR\tfreq=0 Mhz (from clk_summary)\n"},
      {"no DDR clock", "4.4", true, false, " xin24m 1 1 24000000 0 0\n", "GPU\tfreq=400 Mhz\n",
       "DDR\t'sclk_ddrc'or'ddrphy' no found (from clk_summary)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vb::Board board("vn4830", {"--kernel", c.kernel});
    // Both the /sys/class/devfreq entry and the platform devfreq directory are removed for the
    // domain.
    if (!c.gpuDevfreq) {
      board.fault("missing", "/sys/class/devfreq/ff400000.gpu");
      board.fault("missing", "/sys/devices/platform/ff400000.gpu/devfreq");
    }
    if (!c.dmcDevfreq) {
      board.fault("missing", "/sys/class/devfreq/dmc");
      board.fault("missing", "/sys/devices/platform/dmc");
    }
    // With an empty summary, the board's own clk_summary is used; that is where the aclk_gpu and
    // ddrphy cases get 400 and 528 MHz.
    if (!c.summary.empty()) board.write("/sys/kernel/debug/clk/clk_summary", c.summary);
    const vb::Result r = board.zym({"-sys-set", "info"});
    EXPECT_EQ(r.out, "CPU0\tfreq=1.30 Ghz\n" + c.gpuLines + c.ddrLines +
                         "GPU utilisation:0~100%:\n5% \nTemperature control :CPU0 :power_allocator\n");
    // A capture log exists exactly for each domain read from clk_summary.
    EXPECT_EQ(board.exists("/data/zy-m-file/sysSet/gpu.log"), !c.gpuDevfreq);
    EXPECT_EQ(board.exists("/data/zy-m-file/sysSet/ddr.log"), !c.dmcDevfreq);
  }
}

TEST(SysSetReport, DdrLineOfAKernel419BoardWithoutDmcComesFromTheFifthColumnOfDdrLog) {
  vb::Board board("vn4810", {"--kernel", "4.19"});
  board.fault("missing", "/sys/class/devfreq/dmc");
  board.fault("missing", "/sys/devices/platform/dmc");
  const vb::Result r = board.zym({"-sys-set", "gpu", "mid"});
  EXPECT_NE(r.out.find("\nGPU\tfreq=400 Mhz\nDDR\tfreq=800 Mhz (from clk_summary)\n"), std::string::npos)
      << r.out;
  // The DDR capture holds the matched row: the name, then four fields, so field ends on the fifth
  // whitespace-separated token, "800000000".
  std::istringstream row(board.read("/data/zy-m-file/sysSet/ddr.log"));
  std::string name, field;
  row >> name;
  for (int i = 0; i < 4; ++i) row >> field;
  EXPECT_EQ(name, "ddrphy");
  EXPECT_EQ(field, "800000000");
  // The DMC writes fail, are reported, and the GPU is still pinned.
  EXPECT_NE(r.out.find("Could not open file : /sys/class/devfreq/dmc/governor \n"), std::string::npos);
}

TEST(SysSetReport, CaptureFilesThatCannotBeWrittenAreReported) {
  vb::Board board("vn4830");
  board.fault("missing", "/sys/devices/platform/ff400000.gpu/devfreq");
  board.fault("missing", "/sys/devices/platform/dmc");
  // A regular file in place of the sysSet directory makes each capture fail with ENOTDIR. Each
  // failure is reported, both the GPU and DDR lines are lost, and the report carries on to
  // utilisation.
  board.write("/data/zy-m-file/sysSet", "not a directory\n");
  const vb::Result r = board.zym({"-sys-set", "info"});
  EXPECT_EQ(r.out, "CPU0\tfreq=1.30 Ghz\n"
                   "ERROR: the capture /data/zy-m-file/sysSet/gpu.log cannot be written (Not a directory)\n"
                   "The file=/data/zy-m-file/sysSet/gpu.log cann't open \n"
                   "ERROR: the capture /data/zy-m-file/sysSet/ddr.log cannot be written (Not a directory)\n"
                   "The file=/data/zy-m-file/sysSet/ddr.log cann't open \n"
                   "GPU utilisation:0~100%:\n5% \nTemperature control :CPU0 :power_allocator\n");
}

// Failures: an unreadable node stops the report or the setter at its site;
// a write that fails is reported and the sequence goes on.
TEST(SysSetFailures, MissingNodesAndRefusedWrites) {
  const std::string gpu = "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/";
  // This is the vn4810 report in a fresh state, which every setter case ends with when its failure
  // does not change a clock.
  const std::string report = "CPU0\tfreq=1.42 Ghz\nCPU4\tfreq=1.80 Ghz\nGPU\tfreq=500 Mhz\nDDR\tfreq=800 Mhz\n"
                             "GPU utilisation:0~100%:\n12% \n" + kVn4810Thermal;
  struct Case {
    const char* name;
    std::vector<std::string> missing;
    std::vector<std::string> args;
    std::string out;       // the whole output
    std::string absent;    // a write that must not have happened
    std::string present;   // one that must have
  };
  // A read failure in the report ends the output at that point: a missing CPU0 frequency leaves
  // only the error. Setter messages name the /sys/class/devfreq path, while the journal records
  // the platform path. In "GPU list", the governor write is absent but cdev1 from "off" is
  // present: the setter stopped after "off" ran and before changing the governor. In the cpu4
  // case, CPU0 already runs at 1008000 kHz, which shows as 1.01 GHz.
  const Case cases[] = {
      {"cpu0 frequency", {cpufreq(0, "cpuinfo_cur_freq")}, {"info"},
       "Could not open file : " + cpufreq(0, "cpuinfo_cur_freq") + " \nERROR[out_sys_status 32] pbuf = NULL \n",
       "", ""},
      {"cpu4 frequency", {cpufreq(4, "cpuinfo_cur_freq")}, {"info"},
       "CPU0\tfreq=1.42 Ghz\nCould not open file : " + cpufreq(4, "cpuinfo_cur_freq") +
           " \nERROR[out_sys_status 46] pbuf = NULL \n",
       "", ""},
      {"utilisation", {"/sys/devices/platform/ff9a0000.gpu/utilisation"}, {"info"},
       "CPU0\tfreq=1.42 Ghz\nCPU4\tfreq=1.80 Ghz\nGPU\tfreq=500 Mhz\nDDR\tfreq=800 Mhz\n"
       "Could not open file : /sys/devices/platform/ff9a0000.gpu/utilisation \n"
       "ERROR[out_sys_status 230] pbuf = NULL \n",
       "", ""},
      {"GPU list", {gpu + "available_frequencies"}, {"gpu", "mid", "-alone"},
       "Could not open file : /sys/class/devfreq/ff9a0000.gpu/available_frequencies \n"
       "ERROR[set_gpu_freq 290] pbuf = NULL \n" + report,
       gpu + "governor", kZone0 + "cdev1/cur_state"},
      {"DMC list", {kDmc + "available_frequencies"}, {"ddr", "low", "-alone"},
       "Could not open file : /sys/class/devfreq/dmc/available_frequencies \n"
       "ERROR[set_ddr_freq 341] pbuf = NULL \n" + report,
       kDmc + "governor", ""},
      {"cpu0 list", {cpufreq(0, "scaling_available_frequencies")}, {"cpu", "mid", "-alone"},
       "Could not open file : " + cpufreq(0, "scaling_available_frequencies") +
           " \nERROR[set_cpu_freq 388] pbuf = NULL \n" + report,
       "scaling_setspeed", ""},
      {"cpu4 list after cpu0 was set", {cpufreq(4, "scaling_available_frequencies")}, {"cpu", "mid", "-alone"},
       "Could not open file : " + cpufreq(4, "scaling_available_frequencies") +
           " \nERROR[set_cpu_freq 425] pbuf = NULL \n"
           "CPU0\tfreq=1.01 Ghz\nCPU4\tfreq=1.80 Ghz\nGPU\tfreq=500 Mhz\nDDR\tfreq=800 Mhz\n"
           "GPU utilisation:0~100%:\n12% \n" + kVn4810Thermal,
       cpufreq(4, "scaling_setspeed"), cpufreq(0, "scaling_setspeed 1008000")},
      {"written node missing", {kDmc + "governor"}, {"ddr", "high", "-alone"},
       "Could not open file : /sys/class/devfreq/dmc/governor \n" + report, "", kZone0 + "cdev1/cur_state 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vb::Board board("vn4810");
    for (const std::string& path : c.missing) board.fault("missing", path);
    std::vector<std::string> args = {"-sys-set"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vb::Result r = board.zym(args);
    EXPECT_EQ(r.out, c.out);
    const std::string writes = takeWrites(board);
    // An empty absent or present string skips that check.
    if (!c.absent.empty()) {
      EXPECT_EQ(writes.find(c.absent), std::string::npos) << writes;
    }
    if (!c.present.empty()) {
      EXPECT_NE(writes.find(c.present), std::string::npos) << writes;
    }
  }
}

TEST(SysSetFailures, ARefusedOrReadOnlyNodeIsReportedAndTheRestIsWritten) {
  vb::Board board("vn4810");
  // The DMC no longer offers "performance": the kernel refuses the governor.
  board.write(kDmc + "available_governors", "dmc_ondemand userspace powersave\n");
  board.fault("readonly", "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/governor");
  const vb::Result r = board.zym({"-sys-set", "perf"});
  // Only the text before the report is compared: one line for the GPU open and one for the refused
  // DMC value.
  EXPECT_EQ(r.out.substr(0, r.out.find("CPU0\t")),
            "Could not open file : /sys/class/devfreq/ff9a0000.gpu/governor \n"
            "Could not write value : performance \n");
  // The refused write leaves the DMC governor as it was.
  EXPECT_EQ(board.read(kDmc + "governor"), "dmc_ondemand\n");
  const std::string writes = takeWrites(board);
  // No line ending in "governor performance" may be followed directly by a DMC write in the
  // journal.
  EXPECT_EQ(writes.find("governor performance\n/sys/devices/platform/dmc"), std::string::npos);
  // CPU4's performance line is followed directly by the G step's power policy write, and on level
  // 30 by release, so neither failed governor write left a journal line.
  EXPECT_NE(writes.find(cpufreq(4, "scaling_governor performance\n") +
                        "/sys/devices/platform/ff9a0000.gpu/power_policy always_on\n" +
                        onLevel30("/sys/devices/platform/ff9a0000.gpu/power_policy coarse_demand\n")),
            std::string::npos)
      << writes;
}

TEST(SysSetFailures, WithoutAGpuDeviceTheGpuPathsLackTheirName) {
  vb::Board board("vn4810");
  // With the GPU device gone, its name is empty in every built path, giving "devfreq//governor".
  // The report takes the GPU clock from clk_summary and then stops when the utilisation node
  // cannot be read.
  board.fault("missing", "/sys/devices/platform/ff9a0000.gpu");
  const std::string noPolicy = onLevel30("Could not open file : /sys/class/devfreq//device/power_policy \n");
  const vb::Result r = board.zym({"-sys-set", "gpu", "high", "-alone"});
  EXPECT_EQ(r.out, noPolicy +
                       "Could not open file : /sys/class/devfreq//governor \n"
                       "Could not open file : /sys/bus/platform/drivers/mali//power_policy \n" +
                       noPolicy +
                       "CPU0\tfreq=1.42 Ghz\nCPU4\tfreq=1.80 Ghz\nGPU\tfreq=500 Mhz (from clk_summary)\n"
                       "DDR\tfreq=800 Mhz\nCould not open file : /sys/devices/platform//utilisation \n"
                       "ERROR[out_sys_status 230] pbuf = NULL \n");
}

// The fixed frequency of each level, on the lists the kernel offers.
TEST(SysSetLevels, PicksFromAscendingDescendingAndShortLists) {
  // Low picks the lowest entry and mid the third, whether the kernel lists frequencies ascending
  // or descending: both 200 300 400 600 800 and 800 600 400 200 give 400 MHz for mid.
  const std::string gpu = "/sys/devices/platform/ff400000.gpu/devfreq/ff400000.gpu/";
  struct Case {
    std::string node, list;
    std::vector<std::string> args;
    std::string setFreq;  // the journaled set_freq write
    std::string shown;    // the report's line for that clock
  };
  const Case cases[] = {
      {gpu, "200000000 300000000 400000000 600000000 800000000\n", {"gpu", "low"},
       gpu + "userspace/set_freq 200000000\n", "GPU\tfreq=200 Mhz\n"},
      {gpu, "800000000 600000000 400000000 200000000\n", {"gpu", "low"},
       gpu + "userspace/set_freq 200000000\n", "GPU\tfreq=200 Mhz\n"},
      {gpu, "200000000 300000000 400000000 600000000 800000000\n", {"gpu", "mid"},
       gpu + "userspace/set_freq 400000000\n", "GPU\tfreq=400 Mhz\n"},
      {gpu, "800000000 600000000 400000000 200000000\n", {"gpu", "mid", "-alone"},
       gpu + "userspace/set_freq 400000000\n", "GPU\tfreq=400 Mhz\n"},
      // Two entries: the third is missing, "0" is written and the kernel
      // runs the clock at its lowest point.
      {kDmc, "400000000 800000000\n", {"ddr", "mid"}, kDmc + "userspace/set_freq 0\n", "DDR\tfreq=400 Mhz\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + c.args[0] + " " + c.args[1]);
    vb::Board board("vn4830");
    // The replaced list is the only change from a default vn4830, so the chosen frequency comes
    // from this list alone.
    board.write(c.node + "available_frequencies", c.list);
    std::vector<std::string> args = {"-sys-set"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vb::Result r = board.zym(args);
    const std::string writes = takeWrites(board);
    // The set_freq line must directly follow the userspace governor line for the same node.
    EXPECT_NE(writes.find(c.node + "governor userspace\n" + c.setFreq), std::string::npos) << writes;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
  }
}

}  // namespace
