/*
 * Prints the board status report in sections: CPU clocks from cpufreq, GPU and DDR clocks from
 * devfreq with a fallback to the kernel's clock summary, GPU load, and the thermal zone policies
 * read through a shell. out_sys_status runs the sections in that order and returns -1 at the first
 * section that reports failure, so later sections are not printed. A failed devfreq read falls
 * back without a message, while the CPU and utilisation reads are verbose and end the report.
 */
#include "sys/sys_status.h"

#include <cstdio>
#include <cstdlib>

#include "common/chips.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/numbers.h"
#include "common/shell.h"
#include "common/work_dirs.h"
#include "sys/clk_summary.h"

namespace {

constexpr size_t kPathSize = 100;

// The report's own name in its error lines.
constexpr const char* kReport = "out_sys_status";

// Same, with the path formatted from the GPU device name (given for each of
// up to two %s).
bool read_gpu_node_int(const char* format, const char* gpu, bool verbose, int* value) {
  // The format gets gpu for each %s, and a format with only one %s ignores the second argument.
  // When fixed_format fails, no node is read and the result is false.
  char path[kPathSize];
  return fixed_format(path, sizeof path, "path", format, gpu, gpu) &&
         read_node_int(path, verbose, value);
}

// Integer division by a million, so 600000000 Hz prints as 600 and any fraction of a MHz is
// dropped.
int mhz(int hz) { return static_cast<int>(static_cast<unsigned>(hz) / 1000000u); }

bool report_cpu(int cpu, int site) {
  char path[kPathSize];
  std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%d/cpufreq/cpuinfo_cur_freq", cpu);
  int khz = 0;
  if (!read_node_int(path, true, &khz)) {
    std::printf("ERROR[%s %d] pbuf = NULL \n", kReport, site);
    return false;
  }
  // The node holds kHz, so 1800000 becomes 1.80 GHz.
  float ghz = static_cast<float>(khz) / 1000000;
  std::printf("CPU%d\tfreq=%0.2f Ghz\n", cpu, ghz);
  return true;
}

bool report_gpu_freq(const char* gpu) {
  int hz = 0;
  if (read_gpu_node_int("/sys/devices/platform/%s/devfreq/%s/cur_freq", gpu, false, &hz)) {
    std::printf("GPU\tfreq=%d Mhz\n", mhz(hz));
    return true;
  }
  // Without a devfreq node, the rate comes from the clock summary. Any capture failure other than
  // lack of memory ends this section without output, and the report goes on.
  WholeFile capture = capture_clk_lines("gpu", "gpu.log");
  if (capture.status != WholeFile::kRead) return capture.status != WholeFile::kNoMemory;
  if (clk_gpu_rate(capture.text.get(), &hz))
    std::printf("GPU\tfreq=%d Mhz (from clk_summary)\n", mhz(hz));
  else
    std::printf("GPU\tclk no found (from clk_summary)\n");
  return true;
}

bool report_ddr_freq() {
  int hz = 0;
  if (read_node_int("/sys/class/devfreq/dmc/cur_freq", false, &hz)) {
    std::printf("DDR\tfreq=%d Mhz\n", mhz(hz));
    return true;
  }
  WholeFile capture = capture_clk_lines("ddrphy", "ddr.log");
  if (capture.status != WholeFile::kRead) return capture.status != WholeFile::kNoMemory;
  // A missing row is reported but is not treated as a failure.
  const char* row = clk_ddr_row(capture.text.get());
  if (row == nullptr) {
    std::printf("DDR\t'sclk_ddrc'or'ddrphy' no found (from clk_summary)\n");
    return true;
  }
  std::printf("DDR\tfreq=%d Mhz (from clk_summary)\n", mhz(clk_row_rate(row, clk_rate_field())));
  return true;
}

// A PowerVR GPU reports its load through devfreq; the Mali driver has a
// node of its own.
bool report_utilisation(const char* platform, const char* gpu) {
  const char* format = chip_of_platform(platform).gpu->devfreqLoad
                           ? "/sys/devices/platform/%s/devfreq/%s/load"
                           : "/sys/devices/platform/%s/utilisation";
  int percent = 0;
  if (!read_gpu_node_int(format, gpu, true, &percent)) {
    std::printf("ERROR[%s %d] pbuf = NULL \n", kReport, 230);
    return false;
  }
  std::printf("GPU utilisation:0~100%%:\n%d%% \n", percent);
  return true;
}

// cat prints the policies from a child process. The second zone is read only on two-cluster
// boards.
void report_thermal(int clusters) {
  std::printf("Temperature control :");
  std::printf("CPU0 :");
  do_system("cat /sys/class/thermal/thermal_zone0/policy");
  if (clusters == 2) {
    std::printf("CPU4 :");
    do_system("cat /sys/class/thermal/thermal_zone1/policy");
  }
}

}  // namespace

int out_sys_status(int clusters, const char* platform, const char* gpu) {
  if (!report_cpu(0, 32)) return -1;
  if (clusters == 2 && !report_cpu(4, 46)) return -1;
  if (!report_gpu_freq(gpu) || !report_ddr_freq() || !report_utilisation(platform, gpu)) return -1;
  report_thermal(clusters);
  return 0;
}
