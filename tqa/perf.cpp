/*
 * Measures copy speed on the accelerator. For each size code of the generation, a format-1 copy
 * between the matching source and destination buffer pair is timed over ten runs. The result is
 * compared with the time the clock rate allows, and the size passes when it takes at most twice
 * that. testManager.tqa_clk must already hold the rate, and the descriptor arrays must be indexed
 * by SizeCode::index.
 */
#include "tqa/perf.h"

#include <cstdio>

#include "common/progress.h"
#include "tqa/blit_call.h"
#include "tqa/formats.h"
#include "tqa/generation.h"
#include "tqa/test_manager.h"

namespace {

constexpr int EFFICIENCY_TEST_FORMAT = 1;
constexpr int kRuns = 10;

}  // namespace

float theoretical_time(int pixels, int clock_hz, float pixels_per_clock) {
  // Example: 1920x1080 = 2073600 pixels at 300000000 Hz and 2 pixels per clock gives 2073600 *
  // 1000 / 300000000 / 2 ≈ 3.46 ms.
  return static_cast<float>(pixels) * 1000.0f / static_cast<float>(clock_hz) / pixels_per_clock;
}

int auto_test_time(int* src_fds, int* dst_fds) {
  const TqaGeneration& generation = tqa_generation(testManager.version);
  char name[kFormatNameSize] = {};
  get_string_by_format(name, EFFICIENCY_TEST_FORMAT);
  Progress progress("-tqa perf");
  for (int i = 0; i < generation.perfSizeCount; ++i) {
    // The size code's index picks which buffer pair is used, so a code of 16 uses pair 0.
    SizeCode size = size_of_code(generation.perfSizes[i]);
    char resolution[24];
    std::snprintf(resolution, sizeof resolution, "%dx%d", size.width, size.height);
    progress.step("resolution", i + 1, generation.perfSizeCount, resolution);
    float t = 0.0f;
    // A failed blit has printed its error line and has no time to judge.
    if (Autotest_common(size.width, size.height, src_fds[size.index], dst_fds[size.index], nullptr, nullptr,
                        size.width, size.height, EFFICIENCY_TEST_FORMAT, EFFICIENCY_TEST_FORMAT, kRuns, &t, 0,
                        0) != 0)
      continue;
    float theory = theoretical_time(size.width * size.height, testManager.tqa_clk, generation.pixelsPerClock);
    progress.hide();
    // The verdict allows twice the theoretical time; above that the line shows both the measured
    // and the theoretical value.
    if (t <= 2 * theory)
      std::printf("%s %dx%d -> %s %dx%d test ok cost time %.2f\n", name, size.width, size.height, name,
                  size.width, size.height, static_cast<double>(t));
    else
      std::printf("%s %dx%d -> %s %dx%d test fail actual cost time is %.2f while the theroy time is %.2f\n", name,
                  size.width, size.height, name, size.width, size.height, static_cast<double>(t),
                  static_cast<double>(theory));
  }
  return 0;
}
