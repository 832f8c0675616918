// The log search's start filter alone over a 16 MiB log of logcat-style
// lines, with each form this build has: how many candidate positions it
// hands on and how long it takes. Under qemu-user the times say nothing
// about an ARM processor; count the guest's instructions instead
// (tests/bench/qemu/insn_count.c): the "none" form only makes the log, so
// a form's own count is its count less that of "none".
//
//   build/bench/bench_start_filter [scalar|avx2|neon|none|all [turns]]   (default all, 1 turn)
//   qemu-arm -plugin build/bench/libinsn_count.so build-armhf/bench/bench_start_filter neon
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logans/start_filter.h"

namespace {

using Next = size_t (*)(const StartFilter&, const unsigned char*, size_t, size_t);

constexpr size_t kLogBytes = 16u << 20;

// logcat "threadtime" lines of random lower-case words; the heads are those
// of ten rule texts that start with a tag, as rules do.
std::string make_log() {
  std::mt19937 rng(2027);
  std::uniform_int_distribution<int> letter('a', 'z'), length(2, 9), words(4, 14);
  std::string log;
  log.reserve(kLogBytes + 256);
  while (log.size() < kLogBytes) {
    log += "05-20 10:11:12.345  1234  1300 I tag: ";
    for (int w = words(rng); w > 0; --w) {
      for (int n = length(rng); n > 0; --n) log += static_cast<char>(letter(rng));
      log += ' ';
    }
    log += '\n';
  }
  log.resize(kLogBytes);
  return log;
}

const char* const kHeads[] = {"SurfaceFlinger", "ActivityManager", "hwcomposer", "BootAnimation", "Zygote",
                              "WindowManager",  "audio_hw",        "Camera3",    "TQA",           "lxo_drv"};

// The thread's processor time in milliseconds: on a shared machine, wall
// time mostly measures the others.
double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every candidate position of the log, `turns` times; prints the median
// processor time.
void run(const char* name, Next next, const StartFilter& filter, const std::string& log, int turns) {
  const auto* text = reinterpret_cast<const unsigned char*>(log.data());
  std::vector<double> times;
  size_t alarms = 0;
  for (int turn = 0; turn < turns; ++turn) {
    const double start = cpu_ms();
    alarms = 0;
    for (size_t p = next(filter, text, 0, log.size()); p < log.size(); p = next(filter, text, p + 1, log.size()))
      ++alarms;
    times.push_back(cpu_ms() - start);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-6s %9zu candidate positions in %zu bytes, median %8.2f ms of %d\n", name, alarms, log.size(),
              times[times.size() / 2], turns);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string form = argc > 1 ? argv[1] : "all";
  const int turns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const std::string log = make_log();
  std::vector<std::string_view> heads;
  for (const char* h : kHeads) heads.emplace_back(h);
  const StartFilter filter(heads);
  const struct {
    const char* name;
    Next next;
  } kForms[] = {{"scalar", next_start_scalar}, {"avx2", next_start_avx2}, {"neon", next_start_neon}};
  if (form == "none") return 0;
  bool known = form == "all";
  for (const auto& f : kForms) {
    if (form != "all" && form != f.name) continue;
    known = true;
    if (f.next == nullptr) {
      std::printf("%-6s not in this build\n", f.name);
      if (form != "all") return 1;
      continue;
    }
    run(f.name, f.next, filter, log, turns);
  }
  if (!known) std::fprintf(stderr, "usage: %s [scalar|avx2|neon|none|all]\n", argv[0]);
  return known ? 0 : 2;
}
