// -sys-set: pins the CPU, GPU and DDR clocks for repeatable measurements,
// hands them back to the dynamic governors, and reports the clocks.
#include <cutils/properties.h>
#include <unistd.h>

#include <cstdio>

#include "common/chips.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "sys/freq_set.h"
#include "sys/gpu_string.h"
#include "sys/sys_set.h"
#include "sys/sys_status.h"
#include "sys/thermal.h"

namespace {

struct BoardInfo {
  int clusters;      // 2: the second cluster is cpu4 and thermal_zone1
  bool mali_policy;  // GPU performance also keeps the Mali GPU powered
  const char* gpu;   // GPU device name, "" when none was found
};

constexpr size_t kPathSize = 128;
constexpr size_t kGpuNameSize = 64;
constexpr useconds_t kResetSettleUs = 100 * 1000;

const char* const kCpuGovernors[] = {"/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor",
                                     "/sys/devices/system/cpu/cpu4/cpufreq/scaling_governor"};
const char kGpuGovernor[] = "/sys/class/devfreq/%s/governor";
const char kMaliPowerPolicy[] = "/sys/bus/platform/drivers/mali/%s/power_policy";
const char kDdrGovernor[] = "/sys/class/devfreq/dmc/governor";

// Level-30 platforms keep the GPU powered ("always_on") while the clocks
// change and give it back to "coarse_demand" before the report.
constexpr bool kHoldGpuPower = ZYM_API_LEVEL == 30;
const char kDevicePowerPolicy[] = "/sys/class/devfreq/%s/device/power_policy";

void write_gpu_node(const char* format, const char* gpu, const char* value) {
  char path[kPathSize];
  if (fixed_format(path, sizeof path, "path", format, gpu)) echoToNode(value, path);
}

void cpu_governor(const BoardInfo& b, const char* governor) {
  for (int cluster = 0; cluster < b.clusters; ++cluster) echoToNode(governor, kCpuGovernors[cluster]);
}

void cpu_performance(const BoardInfo& b, int) { cpu_governor(b, "performance"); }

void gpu_performance(const BoardInfo& b, int) {
  write_gpu_node(kGpuGovernor, b.gpu, "performance");
  if (b.mali_policy) write_gpu_node(kMaliPowerPolicy, b.gpu, "always_on");
}

void ddr_performance(const BoardInfo&, int) { echoToNode("performance", kDdrGovernor); }

void gpu_level(const BoardInfo& b, int level) { set_gpu_freq(level, b.gpu); }
void ddr_level(const BoardInfo&, int level) { set_ddr_freq(level); }
void cpu_level(const BoardInfo& b, int level) { set_cpu_freq(level, b.clusters); }

// reset: the dynamic governors and the thermal framework take over again.
void hand_back(const BoardInfo& b, int) {
  cpu_governor(b, "interactive");
  write_gpu_node(kGpuGovernor, b.gpu, "simple_ondemand");
  echoToNode("dmc_ondemand", kDdrGovernor);
  open_tep_ctl(b.clusters);
  usleep(kResetSettleUs);
}

struct Step {
  void (*run)(const BoardInfo&, int level);
  int level;
};

struct Operation {
  _dn_code code;
  bool changes_clocks;  // false only for info: no thermal or power change
  Step steps[3];        // in order; unused ones have no function
};

const Step kCpuPerf = {cpu_performance, 0};
const Step kGpuPerf = {gpu_performance, 0};
const Step kDdrPerf = {ddr_performance, 0};

// Levels: GPU and DDR mid 2, low 0; CPU mid 3, low 1 (see freq_level.h).
static const Operation kOperations[] = {
    {CMD_SYS_SET_PERF, true, {kCpuPerf, kGpuPerf, kDdrPerf}},
    {CMD_SYS_SET_RESET, true, {{hand_back, 0}}},
    {CMD_SYS_SET_INFO, false, {}},
    {CMD_SYS_SET_GPU_HIGH, true, {kCpuPerf, kGpuPerf, kDdrPerf}},
    {CMD_SYS_SET_GPU_MID, true, {kCpuPerf, kDdrPerf, {gpu_level, 2}}},
    {CMD_SYS_SET_GPU_LOW, true, {kCpuPerf, kDdrPerf, {gpu_level, 0}}},
    {CMD_SYS_SET_DDR_HIGH, true, {kCpuPerf, kGpuPerf, kDdrPerf}},
    {CMD_SYS_SET_DDR_MID, true, {kCpuPerf, kGpuPerf, {ddr_level, 2}}},
    {CMD_SYS_SET_DDR_LOW, true, {kCpuPerf, kGpuPerf, {ddr_level, 0}}},
    {CMD_SYS_SET_CPU_HIGH, true, {kCpuPerf, kGpuPerf, kDdrPerf}},
    {CMD_SYS_SET_CPU_MID, true, {kGpuPerf, kDdrPerf, {cpu_level, 3}}},
    {CMD_SYS_SET_CPU_LOW, true, {kGpuPerf, kDdrPerf, {cpu_level, 1}}},
    {CMD_SYS_SET_GPU_HIGH_ALONE, true, {kGpuPerf}},
    {CMD_SYS_SET_GPU_MID_ALONE, true, {{gpu_level, 2}}},
    {CMD_SYS_SET_GPU_LOW_ALONE, true, {{gpu_level, 0}}},
    {CMD_SYS_SET_DDR_HIGH_ALONE, true, {kDdrPerf}},
    {CMD_SYS_SET_DDR_MID_ALONE, true, {{ddr_level, 2}}},
    {CMD_SYS_SET_DDR_LOW_ALONE, true, {{ddr_level, 0}}},
    {CMD_SYS_SET_CPU_HIGH_ALONE, true, {kCpuPerf}},
    {CMD_SYS_SET_CPU_MID_ALONE, true, {{cpu_level, 3}}},
    {CMD_SYS_SET_CPU_LOW_ALONE, true, {{cpu_level, 1}}},
};

const Operation* find_operation(_dn_code code) {
  for (const Operation& op : kOperations)
    if (op.code == code) return &op;
  return nullptr;
}

}  // namespace

int sys_set(_dn_code code) {
  char platform[PROPERTY_VALUE_MAX];
  property_get("ro.board.platform", platform, "0");
  char gpu[kGpuNameSize] = "";
  get_gpu_string(gpu, sizeof gpu);
  const Chip& chip = chip_of_platform(platform);
  const BoardInfo board = {chip.clusters, chip.maliPowerPolicy, gpu};

  const Operation* op = find_operation(code);
  if (op == nullptr) {
    std::printf("Invalid operatation \n");
    return -1;
  }
  if (op->changes_clocks) {
    if (kHoldGpuPower) write_gpu_node(kDevicePowerPolicy, gpu, "always_on");
    close_tep_ctl(board.clusters);
  }
  for (const Step& step : op->steps)
    if (step.run != nullptr) step.run(board, step.level);
  if (op->changes_clocks && kHoldGpuPower) write_gpu_node(kDevicePowerPolicy, gpu, "coarse_demand");
  out_sys_status(board.clusters, platform, gpu);
  return 0;
}
