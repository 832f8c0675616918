/*
 * Runs shell lines that write capture files and prints why a capture cannot be trusted.
 * run_capture first empties the file, so a line that fails leaves an empty file rather than an
 * earlier run's text. It then accepts any status except -1 or an end by signal. capture_line does
 * not empty the file and also demands exit status 0.
 */
#include "common/capture.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/shell.h"

namespace {

// Whether the shell line that writes a capture ran to its end; prints why
// not.
bool line_ran(const char* path, int status) {
  // A status of -1 is taken to mean the line never ran at all.
  if (status == -1) {
    std::printf("ERROR: the capture %s was not taken: its shell line did not run\n", path);
    return false;
  }
  if (WIFSIGNALED(status)) {
    std::printf("ERROR: the capture %s was not taken: its shell line was ended by signal %d\n", path,
                WTERMSIG(status));
    return false;
  }
  return true;
}

bool line_succeeded(const char* path, int status) {
  if (!line_ran(path, status)) return false;
  // WEXITSTATUS is read only once -1 and an end by signal have been ruled out by line_ran.
  if (WEXITSTATUS(status) != 0) {
    std::printf("ERROR: the capture %s was not taken: its shell line failed with status %d\n", path,
                WEXITSTATUS(status));
    return false;
  }
  return true;
}

}  // namespace

bool empty_capture(const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::printf("ERROR: the capture %s cannot be written (%s)\n", path, std::strerror(errno));
    return false;
  }
  std::fclose(f);
  return true;
}

bool run_capture(const char* path, const char* format, ...) {
  bool taken = empty_capture(path);
  if (taken) {
    va_list args;
    va_start(args, format);
    taken = line_ran(path, vdo_system(format, args));
    va_end(args);
  }
  if (!taken) std::printf("The file=%s cann't open \n", path);
  return taken;
}

bool capture_line(const char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int status = vdo_system(format, args);
  va_end(args);
  return line_succeeded(path, status);
}
