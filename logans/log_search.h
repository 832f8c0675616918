// Searching a log for the rules' texts.
#pragma once

#include <cstddef>
#include <vector>

#include "logans/log_rules.h"

// New bytes the log is read in at a time.
constexpr size_t kLogPieceBytes = 1u << 20;

struct RuleSearch {
  enum class Outcome { kSearched, kNoMemory, kReadFailed };
  Outcome outcome;
  // The positions in the rules of those whose text occurs in the log, in
  // rule order (when kSearched).
  std::vector<size_t> matched;
  // The buffer the log is read into (what kNoMemory could not have).
  size_t buffer_bytes;
  int read_errno;  // why reading failed (kReadFailed)
};

// Reads the open log to its end in pieces of `piece_bytes` new bytes, each
// repeating as many of the piece before as the longest rule text less one,
// and searches them for every rule's text at once. The log may hold any
// bytes, NUL included. Reading stops early once every rule has matched.
RuleSearch search_log(const std::vector<LogRule>& rules, int log_fd, size_t piece_bytes = kLogPieceBytes);
