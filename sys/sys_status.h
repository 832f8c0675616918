// The system status report: CPU, GPU and DDR clocks, GPU load and the
// thermal policy.
#pragma once

// Prints the report for a board with `clusters` CPU clusters (1 or 2), the
// platform string and the GPU device name. Returns 0, or -1 when it stopped
// early (a CPU or utilisation node unreadable, no memory for a capture).
int out_sys_status(int clusters, const char* platform, const char* gpu);
