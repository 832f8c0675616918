#include "logans/multi_search.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kAbsent = std::numeric_limits<uint32_t>::max();

// The text is cut into this many pieces that are scanned side by side, each
// by its own copy of the automaton: the steps of one copy depend on each
// other, those of different copies do not, so the processor overlaps them.
// search() steps the four copies by name.
constexpr int kStreams = 4;
static_assert(kStreams == 4, "search() names four copies");

}  // namespace

// What one search has found so far.
class MultiSearch::Scan {
 public:
  explicit Scan(const MultiSearch& automaton)
      : automaton_(automaton),
        found_(automaton.pattern_count_, false),
        remaining_(automaton.pattern_count_),
        reported_(automaton.own_.size(), 0) {
    for (int id : automaton.empty_patterns_) mark(id);
  }

  // Records every pattern that ends in `state` (premultiplied). Each state's
  // patterns are recorded once, however often the text reaches it.
  void report(uint32_t state) {
    int32_t s = static_cast<int32_t>(state / static_cast<uint32_t>(automaton_.classes_));
    for (; s >= 0 && !reported_[s]; s = automaton_.suffix_output_[s]) {
      reported_[s] = 1;
      for (int32_t o = automaton_.own_[s]; o >= 0; o = automaton_.out_next_[o]) {
        mark(automaton_.out_pattern_[o]);
      }
    }
  }

  bool complete() const { return remaining_ == 0; }
  std::vector<bool> found() { return std::move(found_); }

 private:
  void mark(int id) {
    if (found_[id]) return;
    found_[id] = true;
    --remaining_;
  }

  const MultiSearch& automaton_;
  std::vector<bool> found_;
  size_t remaining_;
  std::vector<uint8_t> reported_;
};

MultiSearch::MultiSearch(const std::vector<std::string>& patterns) : pattern_count_(patterns.size()) {
  bool used[256] = {};
  for (const std::string& pattern : patterns) {
    for (unsigned char byte : pattern) used[byte] = true;
  }
  for (int byte = 0; byte < 256; ++byte) {
    if (used[byte]) class_of_[byte] = static_cast<uint8_t>(classes_++);
  }
  // Every byte may be used, and then the 256 classes need no spare one.
  if (classes_ > 256) {
    classes_ = 256;
    for (int byte = 0; byte < 256; ++byte) class_of_[byte] = static_cast<uint8_t>(byte);
  }

  next_.assign(static_cast<size_t>(classes_), kAbsent);
  own_.assign(1, -1);
  for (size_t id = 0; id < patterns.size(); ++id) {
    if (patterns[id].empty()) {
      empty_patterns_.push_back(static_cast<int>(id));
    } else {
      add_pattern(patterns[id], static_cast<int>(id));
    }
  }
  complete_transitions();
  renumber_reporting_states_last();
}

void MultiSearch::add_pattern(const std::string& pattern, int id) {
  longest_ = std::max(longest_, pattern.size());
  size_t state = 0;
  for (unsigned char byte : pattern) {
    size_t cell = state * classes_ + class_of_[byte];
    if (next_[cell] == kAbsent) {
      next_[cell] = static_cast<uint32_t>(own_.size());
      own_.push_back(-1);
      next_.resize(next_.size() + classes_, kAbsent);
    }
    state = next_[cell];
  }
  out_pattern_.push_back(id);
  out_next_.push_back(own_[state]);
  own_[state] = static_cast<int32_t>(out_pattern_.size() - 1);
}

// Breadth-first over the trie: a state's failure state (its longest proper
// suffix that is also a trie state) is shallower, so its row is complete
// when the state's own row is filled in.
void MultiSearch::complete_transitions() {
  std::vector<uint32_t> failure(own_.size(), 0);
  suffix_output_.assign(own_.size(), -1);
  std::vector<uint32_t> queue{0};
  for (size_t head = 0; head < queue.size(); ++head) {
    uint32_t s = queue[head];
    for (int c = 0; c < classes_; ++c) {
      uint32_t& cell = next_[s * classes_ + c];
      uint32_t fallback = s == 0 ? 0 : next_[failure[s] * classes_ + c];
      if (cell == kAbsent) {
        cell = fallback;
        continue;
      }
      failure[cell] = fallback;
      suffix_output_[cell] = own_[fallback] >= 0 ? static_cast<int32_t>(fallback) : suffix_output_[fallback];
      queue.push_back(cell);
    }
  }
}

// Puts the states that end a pattern after all others, so that the scan
// tests one comparison per byte, and premultiplies the table's entries.
void MultiSearch::renumber_reporting_states_last() {
  const size_t count = own_.size();
  auto reporting = [&](size_t s) { return own_[s] >= 0 || suffix_output_[s] >= 0; };
  std::vector<uint32_t> new_id(count);
  uint32_t n = 0;
  for (size_t s = 0; s < count; ++s) {
    if (!reporting(s)) new_id[s] = n++;
  }
  first_reporting_ = n * static_cast<uint32_t>(classes_);
  for (size_t s = 0; s < count; ++s) {
    if (reporting(s)) new_id[s] = n++;
  }

  std::vector<uint32_t> next(next_.size());
  std::vector<int32_t> own(count);
  std::vector<int32_t> suffix_output(count);
  for (size_t s = 0; s < count; ++s) {
    size_t row = static_cast<size_t>(new_id[s]) * classes_;
    for (int c = 0; c < classes_; ++c) {
      next[row + c] = new_id[next_[s * classes_ + c]] * static_cast<uint32_t>(classes_);
    }
    own[new_id[s]] = own_[s];
    suffix_output[new_id[s]] = suffix_output_[s] >= 0 ? static_cast<int32_t>(new_id[suffix_output_[s]]) : -1;
  }
  next_.swap(next);
  own_.swap(own);
  suffix_output_.swap(suffix_output);
}

std::vector<bool> MultiSearch::search(const char* text, size_t length) const {
  Scan scan(*this);
  if (scan.complete() || longest_ == 0) return scan.found();

  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint32_t* next = next_.data();
  const uint8_t* class_of = class_of_;
  const uint32_t limit = first_reporting_;

  // Piece k starts at k * piece; its copy runs on past the piece's end by
  // longest_ - 1 bytes, so that it sees every match that starts inside it.
  // The last piece also takes the bytes left over by the division.
  const size_t piece = length / kStreams;
  const unsigned char* at[kStreams];
  const unsigned char* end[kStreams];
  for (int k = 0; k < kStreams; ++k) {
    at[k] = bytes + k * piece;
    size_t stop = k == kStreams - 1 ? length : std::min(length, (k + 1) * piece + longest_ - 1);
    end[k] = bytes + stop;
  }

  // The four copies in named variables, so that they stay in registers.
  uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (size_t i = 0; i < piece; ++i) {
    s0 = next[s0 + class_of[at[0][i]]];
    s1 = next[s1 + class_of[at[1][i]]];
    s2 = next[s2 + class_of[at[2][i]]];
    s3 = next[s3 + class_of[at[3][i]]];
    if (((s0 >= limit) | (s1 >= limit) | (s2 >= limit) | (s3 >= limit)) == 0) continue;
    for (uint32_t s : {s0, s1, s2, s3}) {
      if (s >= limit) scan.report(s);
    }
    if (scan.complete()) return scan.found();
  }
  const uint32_t state[kStreams] = {s0, s1, s2, s3};
  for (int k = 0; k < kStreams; ++k) {
    uint32_t s = state[k];
    for (const unsigned char* p = at[k] + piece; p < end[k]; ++p) {
      s = next[s + class_of[*p]];
      if (s < limit) continue;
      scan.report(s);
      if (scan.complete()) return scan.found();
    }
  }
  return scan.found();
}
