#include "logans/log_search.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "logans/log_pieces.h"
#include "logans/multi_search.h"

RuleSearch search_log(const std::vector<LogRule>& rules, int log_fd, size_t piece_bytes) {
  std::vector<std::string_view> texts;
  texts.reserve(rules.size());
  for (const LogRule& rule : rules) texts.push_back(rule.match_str);
  const MultiSearch automaton(texts);
  // A very long rule text makes the pieces longer too, so that each still
  // brings at least as many new bytes as it repeats.
  const size_t overlap = automaton.longest() > 0 ? automaton.longest() - 1 : 0;
  LogPieces pieces(overlap > piece_bytes ? overlap : piece_bytes, overlap);
  RuleSearch result{RuleSearch::Outcome::kSearched, {}, pieces.capacity(), 0};
  if (!pieces.ready()) {
    result.outcome = RuleSearch::Outcome::kNoMemory;
    return result;
  }
  posix_fadvise(log_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  MultiSearch::Matches matches(automaton);
  LogPieces::Next next = LogPieces::Next::kEnd;
  while (!matches.complete() && (next = pieces.next(log_fd)) == LogPieces::Next::kPiece) {
    automaton.search(pieces.data(), pieces.size(), &matches);
  }
  if (!matches.complete() && next == LogPieces::Next::kError) {
    result.outcome = RuleSearch::Outcome::kReadFailed;
    result.read_errno = errno;
    return result;
  }
  for (size_t i = 0; i < rules.size(); ++i) {
    if (matches.found()[i]) result.matched.push_back(i);
  }
  return result;
}
