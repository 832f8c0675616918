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

const char kJournal[] = "/vboard/sysfs-writes";

// The board's journal since the last call, emptied for the next run.
std::string takeWrites(const vb::Board& board) {
  const std::string writes = board.read(kJournal);
  board.write(kJournal, "");
  return writes;
}

// What each step of an operation writes on one board, as journal lines.
struct BoardWrites {
  const char* chip;
  std::map<std::string, std::string> steps;
};

std::string cpufreq(int cpu, const std::string& node) {
  return "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cpufreq/" + node;
}

const std::string kZone0 = "/sys/class/thermal/thermal_zone0/";
const std::string kZone1 = "/sys/class/thermal/thermal_zone1/";
const std::string kDmc = "/sys/devices/platform/dmc/devfreq/dmc/";

// vn4810: two clusters, Mali GPU ff9a0000.gpu with the driver's power policy.
BoardWrites vn4810() {
  const std::string gpu = "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/";
  const std::string power = "/sys/devices/platform/ff9a0000.gpu/power_policy";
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
  const char* steps;  // step names, in the order their writes must happen
};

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
      for (std::string step; steps >> step;) want += expected.steps.at(step);
      const vb::Result r = board.zym(args);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(takeWrites(board), want);
      EXPECT_EQ(r.out.rfind("CPU0\tfreq=", 0), 0u) << r.out;  // nothing failed before the report
    }
  }
}

}  // namespace
