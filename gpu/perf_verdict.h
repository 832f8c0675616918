// The -gpu perf verdict: 200 blur frames against a per-chip reference.
#pragma once

// The chip's reference time (common/chips.h) scaled by the window's area
// relative to 1920 x 1080 (never below 1) with 10 % allowance, truncated.
int perf_allowed_ms(const char* platform, int width, int height);

// Prints the verdict line for a run of useMs milliseconds.
void print_perf_verdict(const char* platform, int useMs, int width, int height);
