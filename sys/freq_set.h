// Pinning the GPU, DDR or CPU clock to one of its available frequencies
// (the "userspace" governor and a fixed frequency).
#pragma once

// Level: see freq_level.h. Each returns 0, or -1 when an
// available-frequencies list cannot be read (then that setter writes nothing
// more).
int set_gpu_freq(int level, const char* gpu);
int set_ddr_freq(int level);
int set_cpu_freq(int level, int clusters);
