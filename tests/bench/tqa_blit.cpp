// Throughput of the software accelerator against memcpy on 3840 x 2160
// images: every conversion between two formats and a 2x cubic enlargement.
// Prints one line per case: the median processor time of the runs, megabytes
// of destination written per second and the time as a multiple of
// memcpy's, then the slowest conversion's multiple.
#include <VelnorTqa.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "tqa/blit_call.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kRuns = 10;

// Processor time of this thread, so that the time others take the
// processors from the benchmark is not counted.
double thread_ms() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median of the runs, after one run that is not counted.
double median_ms(const std::function<void()>& work) {
  work();
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    double start = thread_ms();
    work();
    times.push_back(thread_ms() - start);
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// A record of a whole image in memory.
tqa_info record(void* address, int width, int height, int format) {
  return image_record(0, address, width, height, format);
}

void report(const char* name, double ms, double bytes, double memcpy_ms) {
  std::printf("%-38s %8.2f ms %9.0f MB/s %6.2f x memcpy\n", name, ms, bytes / 1e6 / (ms / 1e3), ms / memcpy_ms);
}

// The accelerator's format codes and names.
const struct {
  int code;
  const char* name;
} kFormats[] = {{1, "rgba8888"}, {2, "rgbx8888"}, {3, "rgb888"}, {4, "rgb565"}, {5, "bgra8888"},
                {8, "nv16"},     {9, "yv16"},     {11, "yv12"},  {12, "nv61"},  {13, "yv61"},
                {15, "yv21"},    {17, "nv21"},    {21, "nv12"}};

// Bytes of a whole image of the format.
double image_bytes(int code) {
  const double pixels = static_cast<double>(kWidth) * kHeight;
  switch (code) {
    case 3: return pixels * 3;
    case 4: return pixels * 2;
    case 8: case 9: case 12: case 13: return pixels * 2;
    case 11: case 15: case 17: case 21: return pixels * 3 / 2;
    default: return pixels * 4;
  }
}

}  // namespace

int main() {
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<uint8_t> src(bytes), dst(bytes);
  for (size_t i = 0; i < bytes; ++i) src[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  android::VelnorTqa tqa(2);
  auto blit = [&](tqa_info s, tqa_info d) { return [&tqa, s, d]() mutable { tqa.VnTqaBlit(&s, &d, nullptr); }; };

  const double copy_ms = median_ms([&] { std::memcpy(dst.data(), src.data(), bytes); });
  report("memcpy 3840x2160x4", copy_ms, bytes, copy_ms);
  // Every conversion from one format to another at the same size; the
  // throughput counts the destination's bytes.
  double worst = 0;
  for (const auto& from : kFormats)
    for (const auto& to : kFormats) {
      if (from.code == to.code) continue;
      std::string name = std::string("convert ") + from.name + " -> " + to.name;
      double ms =
          median_ms(blit(record(src.data(), kWidth, kHeight, from.code), record(dst.data(), kWidth, kHeight, to.code)));
      report(name.c_str(), ms, image_bytes(to.code), copy_ms);
      worst = std::max(worst, ms / copy_ms);
    }
  std::printf("slowest conversion: %.2f x memcpy\n", worst);
  report("enlarge rgba8888 2x to 3840x2160",
         median_ms(blit(record(src.data(), kWidth / 2, kHeight / 2, 1), record(dst.data(), kWidth, kHeight, 1))),
         bytes, copy_ms);
  report("enlarge nv21 2x to 3840x2160",
         median_ms(blit(record(src.data(), kWidth / 2, kHeight / 2, 17), record(dst.data(), kWidth, kHeight, 17))),
         image_bytes(17), copy_ms);
  return 0;
}
