/*
 * Turns thermal throttling off and on by writing fixed values into thermal sysfs nodes in table
 * order. Entries marked for the second cluster are written only when clusters is 2. Both entry
 * points ignore the write results and return 0.
 */
#include "sys/thermal.h"

#include "common/node.h"

namespace {

struct NodeWrite {
  const char* path;
  const char* value;
  bool second_cluster;  // only on boards with two CPU clusters
};

// In this order: the zones stop throttling before their cooling devices are
// released.
static const NodeWrite kThermalOff[] = {
    {"/sys/class/thermal/thermal_zone0/policy", "user_space", false},
    {"/sys/class/thermal/thermal_zone1/policy", "user_space", true},
    {"/sys/class/thermal/thermal_zone0/cdev2/cur_state", "0", true},
    {"/sys/class/thermal/thermal_zone0/cdev0/cur_state", "0", false},
    {"/sys/class/thermal/thermal_zone0/cdev1/cur_state", "0", false},
};

static const NodeWrite kThermalOn[] = {
    {"/sys/class/thermal/thermal_zone0/policy", "power_allocator", false},
    {"/sys/class/thermal/thermal_zone1/policy", "power_allocator", true},
};

// N is deduced from the array, so each table is walked whole.
template <size_t N>
void write_all(const NodeWrite (&writes)[N], int clusters) {
  for (const NodeWrite& w : writes)
    if (!w.second_cluster || clusters == 2) echoToNode(w.value, w.path);
}

}  // namespace

int close_tep_ctl(int clusters) {
  write_all(kThermalOff, clusters);
  return 0;
}

int open_tep_ctl(int clusters) {
  write_all(kThermalOn, clusters);
  return 0;
}
