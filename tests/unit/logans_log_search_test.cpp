// Searching a log read in overlapping pieces: nothing lost at a seam, files
// without a length read to their end, read errors reported.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "logans/log_pieces.h"
#include "logans/log_search.h"

namespace {

// An open file holding `text`, read from its start.
class MemoryFile {
 public:
  explicit MemoryFile(const std::string& text) : fd_(memfd_create("log", MFD_CLOEXEC)) {
    EXPECT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    lseek(fd_, 0, SEEK_SET);
  }
  ~MemoryFile() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::vector<LogRule> rules_of(const std::vector<std::string>& texts) {
  std::vector<LogRule> rules;
  for (const std::string& t : texts) rules.push_back({"id", t, "advice"});
  return rules;
}

std::vector<size_t> searched(const std::vector<std::string>& texts, const std::string& log, size_t piece) {
  MemoryFile file(log);
  RuleSearch result = search_log(rules_of(texts), file.fd(), piece);
  EXPECT_EQ(result.outcome, RuleSearch::Outcome::kSearched);
  return result.matched;
}

std::vector<size_t> naive(const std::vector<std::string>& texts, const std::string& log) {
  std::vector<size_t> matched;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (log.find(texts[i]) != std::string::npos) matched.push_back(i);
  }
  return matched;
}

// Pieces of 64 new bytes; the longest rule (40 bytes) makes them repeat 39.
// A short rule ending at every offset around the first two seams, and the
// longest rule starting at every offset: each found once, alone.
TEST(LogSearch, RulesAroundSeams) {
  const size_t piece = 64;
  const std::string short_rule = "0123456789", longest(40, 'L');
  const std::vector<std::string> texts = {short_rule, "Z" + longest.substr(1)};
  for (const std::string& text : texts) {
    for (size_t end = text.size(); end < 3 * (piece + longest.size()); ++end) {
      std::string log(4 * piece + 2 * longest.size(), '.');
      log.replace(end - text.size(), text.size(), text);
      std::vector<size_t> expected = {text == short_rule ? size_t{0} : size_t{1}};
      ASSERT_EQ(searched(texts, log, piece), expected) << text.size() << "-byte rule ending at " << end;
    }
  }
}

// Random logs cut into pieces of every small size, including pieces shorter
// than the overlap, against a search of the whole log at once.
TEST(LogSearch, AnyPieceSizeFindsWhatTheWholeLogHolds) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> letter('a', 'c'), length(1, 12);
  for (int round = 0; round < 60; ++round) {
    std::string log;
    for (int i = 0; i < 400; ++i) log += static_cast<char>(letter(rng));
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
      std::string t;
      for (int n = length(rng); n > 0; --n) t += static_cast<char>(letter(rng));
      texts.push_back(t);
    }
    texts.push_back(log.substr(log.size() - 11));
    for (size_t piece : {1, 2, 7, 11, 12, 13, 50, 399, 400, 401}) {
      ASSERT_EQ(searched(texts, log, piece), naive(texts, log)) << "round " << round << " piece " << piece;
    }
  }
}

// A long rule whose head recurs at every byte of the log: pieces of every
// size, the rule whole only in the last piece, or in none.
TEST(LogSearch, LongRuleWithARecurringHeadAcrossPieces) {
  const std::string rule = std::string(300, 'a') + "b";
  for (const std::string& log : {std::string(700, 'a') + "b", std::string(700, 'a'), "b" + std::string(700, 'a')}) {
    for (size_t piece : {1, 64, 299, 300, 301, 450, 1000}) {
      ASSERT_EQ(searched({rule, "aab"}, log, piece), naive({rule, "aab"}, log)) << "piece " << piece;
    }
  }
}

// A pipe has no length: it is read to its end.
TEST(LogSearch, PipeReadToItsEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string log = std::string(3000, 'x') + "late fault";
  ASSERT_EQ(write(ends[1], log.data(), log.size()), static_cast<ssize_t>(log.size()));
  close(ends[1]);
  RuleSearch result = search_log(rules_of({"early", "late fault"}), ends[0], 1024);
  close(ends[0]);
  EXPECT_EQ(result.outcome, RuleSearch::Outcome::kSearched);
  EXPECT_EQ(result.matched, std::vector<size_t>{1});
}

// A regular file is mapped as far as its size when first read; what is
// written to it afterwards is read on, each piece still repeating the end of
// the one before.
TEST(LogPieces, FileGrowingWhileMappedIsReadOn) {
  MemoryFile file("abcdefghij");
  LogPieces pieces(4, 2);
  std::vector<std::string> got;
  for (LogPieces::Next next; (next = pieces.next(file.fd())) == LogPieces::Next::kPiece;) {
    got.emplace_back(pieces.data(), pieces.size());
    if (got.size() == 1) {
      ASSERT_EQ(pwrite(file.fd(), "klmn", 4, 10), 4);
    }
  }
  EXPECT_EQ(got, (std::vector<std::string>{"abcd", "cdefgh", "ghij", "ijklmn"}));
}

// A mapped log cut short while it is searched loses bytes under the search:
// a read error (or, when the cut comes too late, a completed search), never
// a crash.
TEST(LogSearch, LogCutShortWhileSearchedIsAReadError) {
  MemoryFile file(std::string(8u << 20, 'x'));
  std::atomic<bool> started{false};
  std::thread cut([&] {
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(ftruncate(file.fd(), 4096), 0);
  });
  started = true;
  RuleSearch result = search_log(rules_of({"absent"}), file.fd(), 4096);
  cut.join();
  if (result.outcome == RuleSearch::Outcome::kReadFailed) {
    EXPECT_EQ(result.read_errno, EIO);
  } else {
    EXPECT_EQ(result.outcome, RuleSearch::Outcome::kSearched);
  }
}

TEST(LogSearch, ReadErrorIsReported) {
  int dir = open("/", O_RDONLY | O_CLOEXEC);
  RuleSearch result = search_log(rules_of({"x"}), dir);
  close(dir);
  EXPECT_EQ(result.outcome, RuleSearch::Outcome::kReadFailed);
  EXPECT_EQ(result.read_errno, EISDIR);
}

}  // namespace
