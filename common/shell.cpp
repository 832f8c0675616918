#include "common/shell.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "common/fixed_format.h"

namespace {

// The mode every working directory is created with: the number 777 in
// decimal, which is octal 01411 (sticky, owner read, search for the rest).
constexpr unsigned kWorkDirMode = 777;

}  // namespace

int do_system(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int status = vdo_system(format, args);
  va_end(args);
  return status;
}

int vdo_system(const char* format, va_list args) {
  char line[kShellLineSize];
  if (!fixed_vformat(line, sizeof line, "shell line", format, args)) return -1;
  std::fflush(stdout);
  return std::system(line);
}

int do_mkdir(const char* format, ...) {
  char path[kShellLineSize];
  va_list args;
  va_start(args, format);
  bool fits = fixed_vformat(path, sizeof path, "path", format, args);
  va_end(args);
  if (!fits) return -1;
  return mkdir(path, kWorkDirMode);
}

std::string shell_word(const char* name) {
  static const char kLiteral[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.,:+@%/";
  if (name[0] != '\0' && name[std::strspn(name, kLiteral)] == '\0') return name;
  std::string word = "'";
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '\'')
      word += "'\\''";
    else
      word += *c;
  }
  return word + "'";
}

FILE* do_popen(const char* command, const char* mode) {
  std::fflush(stdout);
  return popen(command, mode);
}
