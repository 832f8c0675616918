/*
 * Scans /sys/devices/platform/ for the first directory whose name ends in .gpu or .rogue-g6110,
 * and copies that name with its terminator into the caller's buffer.
 */
#include "sys/gpu_string.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool ends_with(const char* name, const char* suffix) {
  size_t n = std::strlen(name), s = std::strlen(suffix);
  return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

bool is_gpu_name(const char* name) {
  size_t n = std::strlen(name);
  return (n > 3 && ends_with(name, ".gpu")) || (n >= 12 && ends_with(name, ".rogue-g6110"));
}

}  // namespace

int get_gpu_string(char* name, size_t size) {
  static const char kPlatformDir[] = "/sys/devices/platform/";
  DIR* dir = opendir(kPlatformDir);
  if (dir == nullptr) return 0;
  while (struct dirent* entry = readdir(dir)) {
    struct stat st;
    std::string path = std::string(kPlatformDir) + entry->d_name;
    // stat follows links, so a link to a directory also counts; entries that fail stat are
    // skipped.
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !is_gpu_name(entry->d_name)) {
      continue;
    }
    size_t length = std::strlen(entry->d_name);
    if (length < size) {
      std::memcpy(name, entry->d_name, length + 1);
    } else {
      std::printf("ERROR: GPU device name %s is longer than %zu characters\n", entry->d_name,
                  size - 1);
    }
    // The search stops at the first match even when its name did not fit.
    break;
  }
  closedir(dir);
  return 0;
}
