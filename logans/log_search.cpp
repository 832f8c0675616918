#include "logans/log_search.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>

#include <cerrno>
#include <string_view>

#include "logans/log_pieces.h"
#include "logans/multi_search.h"

namespace {

// Where a SIGBUS during the search returns to: a mapped log lost bytes under
// the search (the file shrank, or the disk failed to read them).
sigjmp_buf* lost_bytes = nullptr;

void on_lost_bytes(int) { siglongjmp(*lost_bytes, 1); }

// Searches the pieces; false (errno set) when reading fails.
bool search_pieces(const MultiSearch& automaton, LogPieces* pieces, int log_fd, MultiSearch::Matches* matches) {
  LogPieces::Next next = LogPieces::Next::kEnd;
  while (!matches->complete() && (next = pieces->next(log_fd)) == LogPieces::Next::kPiece) {
    automaton.search(pieces->data(), pieces->size(), matches);
  }
  return matches->complete() || next != LogPieces::Next::kError;
}

}  // namespace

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
  sigjmp_buf target;
  struct sigaction on_bus = {}, before = {};
  on_bus.sa_handler = on_lost_bytes;
  sigemptyset(&on_bus.sa_mask);
  lost_bytes = &target;
  sigaction(SIGBUS, &on_bus, &before);
  volatile bool searched = false;
  volatile int error = EIO;
  if (sigsetjmp(target, 1) == 0) {
    searched = search_pieces(automaton, &pieces, log_fd, &matches);
    error = errno;
  }
  sigaction(SIGBUS, &before, nullptr);
  lost_bytes = nullptr;
  if (!searched) {
    result.outcome = RuleSearch::Outcome::kReadFailed;
    result.read_errno = error;
    return result;
  }
  for (size_t i = 0; i < rules.size(); ++i) {
    if (matches.found()[i]) result.matched.push_back(i);
  }
  return result;
}
