/*
 * Reads decimal integers with strtoll and clamps them into the int range; scan_int_word walks
 * blank-separated words up to the one asked for.
 */
#include "common/numbers.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const char kBlanks[] = " \t\n\v\f\r";

}  // namespace

bool scan_int(const char* text, int* value, const char** end) {
  char* after = nullptr;
  long long number = std::strtoll(text, &after, 10);  // saturates beyond its range
  if (after == text) return false;
  // For example, "5000000000" reads as INT_MAX, 2147483647.
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  *value = static_cast<int>(number);
  if (end != nullptr) *end = after;
  return true;
}

bool scan_int_word(const char* line, int word, int* value) {
  // For word 3 the loop skips two words, and it fails when the line ends before them.
  for (int skipped = 1; skipped < word; ++skipped) {
    line += std::strspn(line, kBlanks);
    if (*line == '\0') return false;
    line += std::strcspn(line, kBlanks);
  }
  return scan_int(line, value);
}
