// Finding which of many texts occur in one large buffer, in a single pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An Aho-Corasick automaton over all patterns at once, compiled into a
// complete transition table (no failure links are followed while scanning),
// so the cost of a search grows with the text's length and not with the
// number of patterns. Bytes that occur in no pattern share one column of the
// table, which keeps it small; the text may hold any bytes, NUL included.
class MultiSearch {
 public:
  explicit MultiSearch(const std::vector<std::string>& patterns);

  // found[i] tells whether patterns[i] occurs in text[0, length) as an exact,
  // case-sensitive substring. An empty pattern occurs in every text.
  std::vector<bool> search(const char* text, size_t length) const;

 private:
  class Scan;

  void add_pattern(const std::string& pattern, int id);
  void complete_transitions();
  void renumber_reporting_states_last();

  int classes_ = 1;           // columns of the table: class 0 is every unused byte
  uint8_t class_of_[256] = {};
  // next_[state * classes_ + class]; while scanning, states are kept
  // premultiplied by classes_ so that a step is a single load.
  std::vector<uint32_t> next_;
  // Per state (not premultiplied): first entry of its own pattern list, and
  // the nearest state on its failure path that ends a pattern (or -1).
  std::vector<int32_t> own_;
  std::vector<int32_t> suffix_output_;
  std::vector<int32_t> out_pattern_;  // pattern ids of the lists ...
  std::vector<int32_t> out_next_;     // ... chained through this
  // States from here on (premultiplied) end at least one pattern.
  uint32_t first_reporting_ = 0;
  size_t pattern_count_ = 0;
  size_t longest_ = 0;
  std::vector<int> empty_patterns_;
};
