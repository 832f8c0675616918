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

// Loads the rules file: every child element of its root element is a rule,
// read from the rule's first `match_str`, `log_id` and `advice` children.
// When the file cannot be loaded or has no root element, writes the reason
// on standard error and returns false.
bool read_rules(const char* path, std::vector<LogRule>* rules);

// The positions in `rules` of the rules whose text occurs in log[0, length),
// in rule order. The log is scanned once for all rules; it may hold any
// bytes, NUL included.
std::vector<size_t> matching_rules(const std::vector<LogRule>& rules, const char* log, size_t length);
