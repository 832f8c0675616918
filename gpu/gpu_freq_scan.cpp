/*
 * Steps the GPU through its devfreq frequencies, one per call to scan_gpu_freq. The GPU name and
 * the frequency list are read once and kept in file-scope state. gNextFreq picks the entry for
 * each step and wraps around. Each step switches the governor to userspace and writes the chosen
 * frequency.
 */
#include "gpu/gpu_freq_scan.h"

#include <cstdio>
#include <cstdlib>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/numbers.h"
#include "common/restore_on_stop.h"
#include "common/shell.h"
#include "common/work_dirs.h"
#include "sys/gpu_string.h"

namespace {

constexpr size_t kGpuNameSize = 32;
constexpr size_t kLineSize = 128;
constexpr size_t kPathSize = 100;

char gGpuName[kGpuNameSize];
bool gGpuNameRead = false;
std::vector<int> gFreqs;
// Index of the frequency the next call sets; it is always less than gFreqs.size() once the list is
// non-empty.
size_t gNextFreq = 0;

// Runs one shell line formatted into the usual 128-byte buffer.
template <typename... Args>
void run_line(const char* format, Args... args) {
  char line[kLineSize];
  if (fixed_format(line, sizeof line, "shell line", format, args...)) do_system("%s", line);
}

// The scan runs until the test is stopped: the GPU's governor and
// frequency it found are given back then.
void keep_gpu_governor() {
  restore_on_stop("GPU frequency scan", "the GPU governor");
  char path[kPathSize];
  if (fixed_format(path, sizeof path, "path", "/sys/class/devfreq/%s/governor", gGpuName)) keep_node(path);
  if (fixed_format(path, sizeof path, "path", "/sys/class/devfreq/%s/userspace/set_freq", gGpuName)) keep_node(path);
}

}  // namespace

std::vector<int> parse_freq_list(const char* text, long length) {
  std::vector<int> values;
  long pos = 0;
  int value = 0;
  const char* end = nullptr;
  while (pos < length && scan_int(text + pos, &value, &end)) {
    values.push_back(value);
    // One character is skipped after each number; for example, in "100 200" the first number ends
    // at 3, so the next scan starts at 4.
    pos = end - text + 1;  // the number and its separator
  }
  return values;
}

int get_gpu_freq_all() {
  char path[kPathSize], line[kLineSize];
  if (!fixed_format(path, sizeof path, "path", "%s/gpu_freq.log", zy_m_path_sysSet) ||
      !fixed_format(line, sizeof line, "shell line", "cat /sys/class/devfreq/%s/available_frequencies > %s/gpu_freq.log",
                    shell_word(gGpuName).c_str(), zy_m_path_sysSet) ||
      !run_capture(path, "%s", line))
    return 0;
  WholeFile file = read_whole_file(path);
  // A file that cannot be opened leaves the list empty, and scan_gpu_freq then reports that no
  // frequency was found.
  if (file.status == WholeFile::kCannotOpen) return 0;
  if (file.status == WholeFile::kNoMemory) return -1;
  gFreqs = parse_freq_list(file.text.get(), file.length);
  std::printf("Get all gpu freq: ");
  for (int freq : gFreqs) std::printf("%d ", freq);
  std::printf("\n");
  return 0;
}

void scan_gpu_freq() {
  if (!gGpuNameRead) {
    get_gpu_string(gGpuName, sizeof gGpuName);
    gGpuNameRead = true;
  }
  // Only an empty list triggers a read, so a failed read is retried on the next call.
  if (gFreqs.empty()) {
    if (get_gpu_freq_all() == -1) return;
    if (gFreqs.empty()) {
      std::printf("Can't find GPU freq , ivalue is 0 \n");
      return;
    }
  }
  keep_gpu_governor();
  run_line("echo userspace > /sys/class/devfreq/%s/governor", shell_word(gGpuName).c_str());
  int freq = gFreqs[gNextFreq];
  char line[kLineSize];
  if (fixed_format(line, sizeof line, "shell line",
                   "echo %d > /sys/class/devfreq/%s/userspace/set_freq", freq, shell_word(gGpuName).c_str())) {
    std::printf("Now set freq:%d \n", freq);
    do_system("%s", line);
  }
  // With three frequencies the index runs 0, 1, 2, 0, and so on.
  gNextFreq = (gNextFreq + 1) % gFreqs.size();
}
