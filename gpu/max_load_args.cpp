/*
 * Turns the word after a max-load test's name into a run time or a frequency-scan interval.
 */
#include "gpu/max_load_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDefaultScanSeconds = 5;

}  // namespace

MaxLoadArgs parse_max_load_args(const char* word, int argc, char** argv) {
  MaxLoadArgs args;
  // Fewer than four arguments means there is no extra word, so both fields stay 0.
  if (argc < 4 || word == nullptr) return args;
  if (std::strcmp(word, "-scan-freq") == 0) {
    if (argc < 5) {
      args.scantime = kDefaultScanSeconds;
      std::printf("argv=%s,You set scantime=%ds argc:%d \n", word, args.scantime, argc);
      return args;
    }
    int seconds = std::atoi(argv[4]);
    // A fifth word that is not a number, or is below 1, leaves scantime at 0, so no scanning takes
    // place.
    if (seconds >= 1) {
      args.scantime = seconds;
      std::printf("argv=%s,You set scantime=%ds argc:%d argvv[1]:%s\n", word, seconds, argc,
                  argv[4]);
    }
    return args;
  }
  // A word that is not a number gives 0, which means no limit.
  args.runtime = std::atoi(word);
  std::printf("argv=%s,You set runtime= %ds\n", word, args.runtime);
  return args;
}
