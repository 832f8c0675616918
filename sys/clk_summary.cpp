#include "sys/clk_summary.h"

#include <cstdio>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/numbers.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

constexpr size_t kPathSize = 100;

}  // namespace

WholeFile capture_clk_lines(const char* pattern, const char* file) {
  char path[kPathSize];
  if (!fixed_format(path, sizeof path, "path", "%s/%s", zy_m_path_sysSet, file) ||
      !run_capture(path, "cat /d/clk/clk_summary | grep %s > %s/%s", pattern, zy_m_path_sysSet, file))
    return {WholeFile::kCannotOpen, nullptr, 0};
  return read_whole_file(path);
}

int clk_rate_field() { return kernel_4_19 ? 5 : 4; }

int clk_row_rate(const char* row, int field) {
  int rate = 0;
  scan_int_word(row, field, &rate);
  return rate;
}
