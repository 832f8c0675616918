// The clock tree summary of debugfs, as a fallback source of the GPU and
// DDR clock rates.
#pragma once

#include "common/node.h"

// Runs "cat /d/clk/clk_summary | grep <pattern> > sysSet/<file>" and reads
// the file back; prints the failure messages (cannot open, no memory).
WholeFile capture_clk_lines(const char* pattern, const char* file);

// The word of a clock-summary row that holds the clock's rate, counting the
// clock's name as 1: the fourth, the fifth on 4.19 kernels (which add a
// column before the rate); clk_rate_field is that of the running kernel.
int clk_rate_field_for(bool kernel419);
int clk_rate_field();

// The rate of the clock whose summary row starts at `row`: its word
// `field`. 0 when there is no such number.
int clk_row_rate(const char* row, int field);

// The GPU rate in captured summary lines: the "aclk_gpu" row when there is
// one; otherwise the second "clk_gpu" match, or the first when it is the
// only one, printing the two vn-debug lines with the text from each match
// on. False when no row names the GPU clock.
bool clk_gpu_rate(const char* lines, int* rate);

// The DDR row in captured summary lines: "sclk_ddrc", or failing that
// "ddrphy"; nullptr when there is neither.
const char* clk_ddr_row(const char* lines);
