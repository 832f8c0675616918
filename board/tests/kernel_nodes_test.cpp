// The virtual board's cpufreq, devfreq, thermal and GPU power nodes act as
// the kernel's: stores that change the current frequency, refused values,
// read-only nodes, page-sized reads, the write journal, and faults.
#include <gtest/gtest.h>

#include <string>

#include "harness/board.h"

namespace {

// Runs the script through "sh -c", so one step can chain writes and reads with ";" and redirect
// into nodes.
vb::Result sh(const vb::Board& board, const std::string& script) {
  return board.run({"sh", "-c", script});
}

// kGpu reaches the GPU's devfreq node by its class path and kGpuDir by its device path. The fault
// test puts faults on kGpuDir and sees writes through kGpu fail, so both name the same files.
const std::string kCpu0 = "/sys/devices/system/cpu/cpu0/cpufreq/";
const std::string kGpu = "/sys/class/devfreq/ff9a0000.gpu/";  // vn4810, Mali
const std::string kGpuDir = "/sys/devices/platform/ff9a0000.gpu/devfreq/ff9a0000.gpu/";

TEST(KernelNodes, GovernorsMoveTheCurrentFrequency) {
  vb::Board board("vn4810");
  // cpu0 offers 408000 ... 1416000 kHz; the GPU 200 ... 800 MHz.
  struct Step {
    std::string script;
    std::string out;
  };
  // The steps run in order on one board, each relying on the governor the step before left.
  // Userspace set_freq rounds up to an offered point and clamps: 900000000 gives 800000000, and 0
  // gives 200000000. Switching to simple_ondemand keeps 200000000. On cpu0, 1000000 kHz becomes
  // 1008000, and after powersave scaling_setspeed reads <unsupported>.
  const Step steps[] = {
      {"echo performance > " + kGpu + "governor; cat " + kGpu + "cur_freq " + kGpu + "target_freq",
       "800000000\n800000000\n"},
      {"echo userspace > " + kGpu + "governor; echo 450000000 > " + kGpu + "userspace/set_freq; cat " + kGpu +
           "cur_freq " + kGpu + "userspace/set_freq",
       "500000000\n450000000\n"},  // the lowest point at or above the wish
      {"echo 900000000 > " + kGpu + "userspace/set_freq; cat " + kGpu + "cur_freq", "800000000\n"},
      {"printf 0 > " + kGpu + "userspace/set_freq; cat " + kGpu + "cur_freq", "200000000\n"},
      {"echo simple_ondemand > " + kGpu + "governor; cat " + kGpu + "governor " + kGpu + "cur_freq",
       "simple_ondemand\n200000000\n"},
      {"printf userspace > " + kCpu0 + "scaling_governor; cat " + kCpu0 + "scaling_setspeed; printf 1000000 > " +
           kCpu0 + "scaling_setspeed; cat " + kCpu0 + "cpuinfo_cur_freq " + kCpu0 + "scaling_cur_freq",
       "1416000\n1008000\n1008000\n"},
      {"echo powersave > " + kCpu0 + "scaling_governor; cat " + kCpu0 + "cpuinfo_cur_freq " + kCpu0 +
           "scaling_setspeed",
       "408000\n<unsupported>\n"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.script);
    const vb::Result r = sh(board, s.script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, s.out);
  }
  // The state is the board's files: it lasts after the run.
  EXPECT_EQ(board.read(kCpu0 + "scaling_governor"), "powersave\n");
}

TEST(KernelNodes, RefusedValuesAndReadOnlyNodes) {
  vb::Board board("vn4810");
  struct Case {
    std::string node, value;
  };
  // Each store must fail with EINVAL and leave the node reading as it did before.
  const Case refused[] = {
      {kGpu + "governor", "dmc_ondemand"},          // not offered by the GPU
      {kCpu0 + "scaling_governor", "schedutil"},
      {kCpu0 + "scaling_setspeed", "1008000"},      // only under "userspace"
      {kGpu + "userspace/set_freq", "400000000"},
      {"/sys/class/thermal/thermal_zone0/policy", "fair_share"},
      {"/sys/class/thermal/thermal_zone0/cdev0/cur_state", "-1"},
      {"/sys/devices/platform/ff9a0000.gpu/power_policy", "always_off"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.node + " " + c.value);
    // Reading first lets the check below show that a refused store changed nothing.
    const std::string before = board.read(c.node);
    // printf %s writes the value with no trailing newline.
    const vb::Result r = sh(board, "printf %s " + c.value + " > " + c.node);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Invalid argument"), std::string::npos) << r.err;
    EXPECT_EQ(board.read(c.node), before);
  }
  // Read-only GPU nodes refuse writes with EACCES, not EINVAL.
  for (const char* node : {"available_frequencies", "cur_freq", "available_governors"}) {
    SCOPED_TRACE(node);
    const vb::Result r = sh(board, "echo 1 > " + kGpu + node);
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  }
  // Refused and denied stores leave the journal empty, so it holds only accepted writes.
  EXPECT_EQ(board.read("/vboard/sysfs-writes"), "");

  const vb::Result r = sh(board, "echo always_on > /sys/devices/platform/ff9a0000.gpu/power_policy; "
                                 "cat /sys/devices/platform/ff9a0000.gpu/power_policy");
  // The earlier always_off was refused, so this store starts from the unchanged policy. The read
  // lists the choices with the current one bracketed.
  EXPECT_EQ(r.out, "coarse_demand [always_on]\n");
}

TEST(KernelNodes, NodesReadAsAPageOfTextAndWritesAreJournaled) {
  vb::Board board("vn4810");
  // stat reports a 4096-byte size, as sysfs attributes do, with mode 444 for a read-only node and
  // 644 for a writable one. Yet head -c 20 gets only the 16 bytes of text.
  vb::Result r = sh(board, "stat -c '%s %a' " + kGpu + "available_frequencies " + kGpu + "governor; "
                           "head -c 20 " + kGpu + "governor | od -c | head -1");
  EXPECT_EQ(r.out, "4096 444\n4096 644\n0000000   s   i   m   p   l   e   _   o   n   d   e   m   a   n   d  \\n\n");

  // The dmc governor is written through its class path. power/control is not one of the modelled
  // nodes, so the board just stores it.
  r = sh(board, "echo performance > /sys/class/devfreq/dmc/governor; "
                "printf 0 > /sys/class/thermal/thermal_zone0/cdev2/cur_state; "
                "echo on > /sys/devices/platform/dmc/power/control; cat /sys/devices/platform/dmc/power/control");
  EXPECT_EQ(r.out, "on\n");  // other files pass through
  // The journal has one line per accepted write, in order: the device path (a class path resolved
  // to it), a space, and the value without echo's newline.
  EXPECT_EQ(board.read("/vboard/sysfs-writes"),
            "/sys/devices/platform/dmc/devfreq/dmc/governor performance\n"
            "/sys/class/thermal/thermal_zone0/cdev2/cur_state 0\n"
            "/sys/devices/platform/dmc/power/control on\n");
}

TEST(KernelNodes, FaultsKeepWorkingAndNothingCanBeCreated) {
  vb::Board board("vn4810");
  // The missing fault removes set_freq, so the echo into it fails and the file stays absent.
  board.fault("missing", kGpuDir + "userspace/set_freq");
  // The readonly fault makes the governor store fail with EROFS, so the governor keeps
  // simple_ondemand, its value on a fresh board.
  board.fault("readonly", kGpuDir + "governor");
  // Creating new_node must fail too: the board's sysfs takes no new files.
  const vb::Result r = sh(board, "echo 1 > " + kGpu + "userspace/set_freq; echo performance > " + kGpu +
                                     "governor; echo x > /sys/class/devfreq/new_node; "
                                     "cat " + kGpu + "governor");
  EXPECT_EQ(r.out, "simple_ondemand\n");
  EXPECT_NE(r.err.find("Read-only file system"), std::string::npos) << r.err;
  EXPECT_FALSE(board.exists(kGpuDir + "userspace/set_freq"));
  EXPECT_FALSE(board.exists("/sys/class/devfreq/new_node"));
}

}  // namespace
