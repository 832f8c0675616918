/*
 * Prints a rule's warning to standard output as a framed block: id, matched text, advice.
 */
#include "logans/warning_block.h"

#include <cstdio>

namespace {

// Flushes after each piece, so output appears even when buffered.
void put(const char* prefix, const std::string& text, const char* suffix) {
  std::printf("%s%s%s", prefix, text.c_str(), suffix);
  std::fflush(stdout);
}

}  // namespace

void print_warning(const LogRule& rule) {
  put("", "", "\n");
  put("========================WARNING:", rule.log_id, "========================\n");
  put("find_err:", rule.match_str, "\n");
  put("advice:", rule.advice, "\n");
  put("==========================END============================\n", "", "\n");
}
