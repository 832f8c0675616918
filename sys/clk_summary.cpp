#include "sys/clk_summary.h"

#include <cstdio>

#include "common/fixed_format.h"
#include "common/node.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

constexpr size_t kPathSize = 100;

}  // namespace

ClkCapture capture_clk_lines(const char* pattern, const char* file) {
  do_system("cat /d/clk/clk_summary | grep %s > %s/%s", pattern, zy_m_path_sysSet, file);
  char path[kPathSize];
  FILE* f = nullptr;
  if (fixed_format(path, sizeof path, "path", "%s/%s", zy_m_path_sysSet, file))
    f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::printf("The file=%s cann't open \n", path);
    return {ClkCapture::kCannotOpen, nullptr};
  }
  long length = file_length(f);
  CText text(read_from_start(f, length));
  std::fclose(f);
  if (!text) {
    std::printf("error malloc size=%d fail\n", static_cast<int>(length));
    return {ClkCapture::kNoMemory, nullptr};
  }
  return {ClkCapture::kRead, std::move(text)};
}

int clk_row_rate(const char* row, bool kernel_4_19) {
  int rate = 0;
  std::sscanf(row, kernel_4_19 ? "%*s%*s%*s%*s%d" : "%*s%*s%*s%d", &rate);
  return rate;
}
