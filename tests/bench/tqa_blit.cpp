// Throughput of the software accelerator against memcpy on 3840 x 2160
// images: a same-format copy, a conversion to nv21 and a 2x enlargement.
// Prints one line per case: fastest time of the runs and megabytes of
// destination written per second.
#include <VelnorTqa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "tqa/blit_call.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kRuns = 10;

double fastest_ms(const std::function<void()>& work) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// A record of a whole image in memory.
tqa_info record(void* address, int width, int height, int format) {
  return image_record(0, address, width, height, format);
}

void report(const char* name, double ms, double bytes) {
  std::printf("%-34s %8.2f ms %9.0f MB/s\n", name, ms, bytes / 1e6 / (ms / 1e3));
}

}  // namespace

int main() {
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<uint8_t> src(bytes), dst(bytes);
  for (size_t i = 0; i < bytes; ++i) src[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  android::VelnorTqa tqa(2);
  auto blit = [&](tqa_info s, tqa_info d) { return [&tqa, s, d]() mutable { tqa.VnTqaBlit(&s, &d, nullptr); }; };

  report("memcpy 3840x2160x4", fastest_ms([&] { std::memcpy(dst.data(), src.data(), bytes); }), bytes);
  report("blit rgba8888 copy 3840x2160",
         fastest_ms(blit(record(src.data(), kWidth, kHeight, 1), record(dst.data(), kWidth, kHeight, 1))), bytes);
  report("blit rgba8888 -> nv21 3840x2160",
         fastest_ms(blit(record(src.data(), kWidth, kHeight, 1), record(dst.data(), kWidth, kHeight, 17))),
         bytes * 3 / 8);
  report("blit rgba8888 2x 1920x1080->3840x2160",
         fastest_ms(blit(record(src.data(), kWidth / 2, kHeight / 2, 1), record(dst.data(), kWidth, kHeight, 1))),
         bytes);
  report("blit nv21 2x 1920x1080->3840x2160",
         fastest_ms(blit(record(src.data(), kWidth / 2, kHeight / 2, 17), record(dst.data(), kWidth, kHeight, 17))),
         bytes * 3 / 8);
  return 0;
}
