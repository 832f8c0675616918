// The log-analysis rules: what to look for in a log and what to advise.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One rule of the rules file. A rule without a text to search for is never
// part of the model.
struct LogRule {
  std::string log_id;     // shown in the warning banner
  std::string match_str;  // searched for as an exact, case-sensitive substring
  std::string advice;
};

// The largest rules file taken, and the deepest nesting of its elements (a
// rules file needs three levels); past them the parser would run out of
// memory or of stack.
constexpr size_t kLargestRulesFile = 32u << 20;
constexpr size_t kDeepestRulesNesting = 256;

// Loads the rules file: every child element of its root element is a rule,
// read from the rule's first `match_str`, `log_id` and `advice` children.
// When the file cannot be loaded (not a regular file, larger or nested
// deeper than the bounds above, not well formed) or has no root element,
// writes the reason on standard error, in the parser's words where it has
// them, and returns false.
bool read_rules(const char* path, std::vector<LogRule>* rules);
