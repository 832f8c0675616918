// The accelerator performance test: fastest copy time against the time the
// clock rate allows.
#pragma once

// Theoretical time (ms) to move `pixels` pixels at clock_hz with
// pixels_per_clock, in single precision as the verdict computes it.
float theoretical_time(int pixels, int clock_hz, float pixels_per_clock);

// Times a 32-bit copy at each resolution of the generation and prints the
// verdict. Always 0.
int auto_test_time(int* src_fds, int* dst_fds);
