// The clock tree summary of debugfs, as a fallback source of the GPU and
// DDR clock rates.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};
using CText = std::unique_ptr<char, FreeDeleter>;

struct ClkCapture {
  enum State { kRead, kCannotOpen, kNoMemory } state;
  CText text;  // the capture's whole text when kRead
};

// Runs "cat /d/clk/clk_summary | grep <pattern> > sysSet/<file>" and reads
// the file back; prints the failure messages (cannot open, no memory).
ClkCapture capture_clk_lines(const char* pattern, const char* file);

// The rate of the clock whose summary row starts at `row`: the fourth field
// after the clock's name column on older kernels, the fifth on 4.19 kernels
// (which add a column before the rate). 0 when there is no such number.
int clk_row_rate(const char* row, bool kernel_4_19);
