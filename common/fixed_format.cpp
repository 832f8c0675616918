/*
 * Formats with vsnprintf into the caller's buffer, and refuses, with a printed line, any text
 * needing more than size - 1 characters.
 */
#include "common/fixed_format.h"

#include <cstdio>

bool fixed_vformat(char* buf, size_t size, const char* what, const char* fmt, va_list args) {
  int length = std::vsnprintf(buf, size, fmt, args);
  // For example, with size 8 a 7-character text fits, while an 8-character one returns length 8
  // and is refused.
  if (length >= 0 && static_cast<size_t>(length) < size) return true;
  std::printf("ERROR: %s of %d characters is longer than %zu, refused: %.60s...\n", what, length,
              size - 1, buf);
  return false;
}

bool fixed_format(char* buf, size_t size, const char* what, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  bool fits = fixed_vformat(buf, size, what, fmt, args);
  va_end(args);
  return fits;
}
