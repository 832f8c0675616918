/*
 * Computes the allowed time of the perf test and prints whether the measured time is within it.
 */
#include "gpu/perf_verdict.h"

#include <cstdio>

#include "common/chips.h"

namespace {

constexpr float kReferencePixels = 1920.0f * 1080.0f;

}  // namespace

int perf_allowed_ms(const char* platform, int width, int height) {
  // For a 1536 x 2048 surface the scale is 3145728 / 2073600, about 1.52, so a reference of R
  // gives about 1.67 R; a 1280 x 720 surface gets a scale of 1, giving 1.1 R.
  float scale = static_cast<float>(width * height) / kReferencePixels;
  if (scale < 1.0f) scale = 1.0f;
  return static_cast<int>(chip_of_platform(platform).perfReferenceMs * scale * 1.1);
}

void print_perf_verdict(const char* platform, int useMs, int width, int height) {
  int allowed = perf_allowed_ms(platform, width, height);
  const char* verdict = useMs <= allowed ? "OK" : "not OK";
  std::printf("The GPU performance is %s ,use time =%d ms, refs time =%d ms,[%dx%d]\n", verdict,
              useMs, allowed, width, height);
}
