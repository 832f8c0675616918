#include "sys/freq_set.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/fixed_format.h"
#include "common/node.h"
#include "sys/freq_level.h"

namespace {

// One clock domain's nodes: paths with the device name (%s) or the CPU
// number (%d).
struct FreqNodes {
  const char* frequencies;
  const char* governor;
  const char* setspeed;
};

// GPU (named by its device) and DDR (the "dmc" device) share the devfreq
// layout.
static const FreqNodes kDevfreqNodes = {"/sys/class/devfreq/%s/available_frequencies",
                                        "/sys/class/devfreq/%s/governor",
                                        "/sys/class/devfreq/%s/userspace/set_freq"};
static const FreqNodes kCpuNodes = {
    "/sys/devices/system/cpu/cpu%d/cpufreq/scaling_available_frequencies",
    "/sys/devices/system/cpu/cpu%d/cpufreq/scaling_governor",
    "/sys/devices/system/cpu/cpu%d/cpufreq/scaling_setspeed"};

constexpr size_t kPathSize = 100;
constexpr size_t kValueSize = 32;

using LevelPick = unsigned long (*)(const std::vector<unsigned long>&, int);

// Where a failed list read is reported: the setter's name and site number.
struct Site {
  const char* function;
  int line;
};

// Reads the domain's list, picks the level's entry, then switches the
// governor to "userspace" before writing the frequency. `device` is the
// device name or CPU number the paths are formatted with.
template <typename Device>
int pin_frequency(const FreqNodes& nodes, Device device, int level, LevelPick pick, Site site) {
  char path[kPathSize];
  CText list;
  if (fixed_format(path, sizeof path, "path", nodes.frequencies, device))
    list.reset(catFromNode(path, 0, true));
  if (!list) {
    std::printf("ERROR[%s %d] pbuf = NULL \n", site.function, site.line);
    return -1;
  }
  char value[kValueSize];
  std::snprintf(value, sizeof value, "%lu", pick(freq_entries(list.get()), level));
  if (fixed_format(path, sizeof path, "path", nodes.governor, device)) echoToNode("userspace", path);
  if (fixed_format(path, sizeof path, "path", nodes.setspeed, device)) echoToNode(value, path);
  return 0;
}

}  // namespace

int set_gpu_freq(int level, const char* gpu) {
  return pin_frequency(kDevfreqNodes, gpu, level, devfreq_level_value, {"set_gpu_freq", 290});
}

int set_ddr_freq(int level) {
  return pin_frequency(kDevfreqNodes, "dmc", level, devfreq_level_value, {"set_ddr_freq", 341});
}

int set_cpu_freq(int level, int clusters) {
  if (pin_frequency(kCpuNodes, 0, level, cpufreq_level_value, {"set_cpu_freq", 388}) != 0) return -1;
  if (clusters == 2 &&
      pin_frequency(kCpuNodes, 4, level, cpufreq_level_value, {"set_cpu_freq", 425}) != 0)
    return -1;
  return 0;
}
