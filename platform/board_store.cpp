/*
 * Detects a virtual board by its property directory and appends lines to board files only there; a
 * file that fails to open is skipped without error.
 */
#include "board_store.h"

#include <sys/stat.h>

#include <cstdio>

namespace board_store {

bool present() {
  struct stat st;
  return stat(kPropertyDir, &st) == 0 && S_ISDIR(st.st_mode);
}

void record(const char* file, const char* line) {
  if (!present()) return;
  std::FILE* out = std::fopen(file, "a");
  if (out == nullptr) return;
  std::fprintf(out, "%s\n", line);
  std::fclose(out);
}

}  // namespace board_store
