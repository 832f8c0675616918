/*
 * Finds the GPU and DDR clock rates in the debugfs clock summary. capture_clk_lines greps the
 * summary into a file under the sysSet directory and reads it back. clk_gpu_rate or clk_ddr_row
 * then picks a row, and clk_row_rate reads the rate word at the position clk_rate_field picks for
 * the running kernel.
 */
#include "sys/clk_summary.h"

#include <cstdio>
#include <cstring>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/numbers.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

constexpr size_t kPathSize = 100;

const char* or_null(const char* text) { return text != nullptr ? text : "(null)"; }

}  // namespace

WholeFile capture_clk_lines(const char* pattern, const char* file) {
  char path[kPathSize];
  // If the path cannot be formatted or the command fails, the result is kCannotOpen with no data.
  if (!fixed_format(path, sizeof path, "path", "%s/%s", zy_m_path_sysSet, file) ||
      !run_capture(path, "cat /d/clk/clk_summary | grep %s > %s/%s", pattern, zy_m_path_sysSet, file))
    return {WholeFile::kCannotOpen, nullptr, 0};
  return read_whole_file(path);
}

int clk_rate_field_for(bool kernel419) { return kernel419 ? 5 : 4; }

int clk_rate_field() { return clk_rate_field_for(kernel_is_4_19()); }

int clk_row_rate(const char* row, int field) {
  // Starting at 0 makes a row with no number at that word give 0.
  int rate = 0;
  scan_int_word(row, field, &rate);
  return rate;
}

// The rate column follows the kernel whichever row is read.
bool clk_gpu_rate(const char* lines, int* rate) {
  if (const char* row = std::strstr(lines, "aclk_gpu")) {
    *rate = clk_row_rate(row, clk_rate_field());
    return true;
  }
  const char* first = std::strstr(lines, "clk_gpu");
  std::printf("vn-debug pgpu:%s \n", or_null(first));
  if (first == nullptr) return false;
  // The search resumes six characters into the first match, so it can only find a later
  // occurrence.
  const char* second = std::strstr(first + 6, "clk_gpu");
  std::printf("vn-debug pgpu2:%s \n", or_null(second));
  *rate = clk_row_rate(second != nullptr ? second : first, clk_rate_field());
  return true;
}

const char* clk_ddr_row(const char* lines) {
  const char* row = std::strstr(lines, "sclk_ddrc");
  return row != nullptr ? row : std::strstr(lines, "ddrphy");
}
