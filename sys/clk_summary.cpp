#include "sys/clk_summary.h"

#include <cstdio>
#include <cstring>

#include "common/fixed_format.h"
#include "common/node.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

constexpr size_t kPathSize = 100;

}  // namespace

WholeFile capture_clk_lines(const char* pattern, const char* file) {
  do_system("cat /d/clk/clk_summary | grep %s > %s/%s", pattern, zy_m_path_sysSet, file);
  char path[kPathSize];
  if (!fixed_format(path, sizeof path, "path", "%s/%s", zy_m_path_sysSet, file))
    return {WholeFile::kCannotOpen, nullptr, 0};
  return read_whole_file(path);
}

int clk_rate_field() { return kernel_4_19 ? 5 : 4; }

int clk_row_rate(const char* row, int field) {
  static const char kSpace[] = " \t\n\v\f\r";
  for (int word = 1; word < field; ++word) {
    row += std::strspn(row, kSpace);
    if (*row == '\0') return 0;
    row += std::strcspn(row, kSpace);
  }
  int rate = 0;
  std::sscanf(row, "%d", &rate);
  return rate;
}
