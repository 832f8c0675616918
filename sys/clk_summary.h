// The clock tree summary of debugfs, as a fallback source of the GPU and
// DDR clock rates.
#pragma once

#include "common/node.h"

// Runs "cat /d/clk/clk_summary | grep <pattern> > sysSet/<file>" and reads
// the file back; prints the failure messages (cannot open, no memory).
WholeFile capture_clk_lines(const char* pattern, const char* file);

// The word of a clock-summary row that holds the clock's rate, counting the
// clock's name as 1: the fourth, the fifth on 4.19 kernels (which add a
// column before the rate).
int clk_rate_field();

// The rate of the clock whose summary row starts at `row`: its word
// `field`. 0 when there is no such number.
int clk_row_rate(const char* row, int field);
