// Scanning a text with the automaton.
#include <cstring>

#include "logans/multi_search.h"

#include <algorithm>

namespace {

// How many bytes a and b have in common from their start, up to n: eight at
// a time.
size_t same_prefix(const unsigned char* a, const unsigned char* b, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      uint64_t diff = x ^ y;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      return i + static_cast<size_t>(__builtin_ctzll(diff)) / 8;
#else
      return i + static_cast<size_t>(__builtin_clzll(diff)) / 8;
#endif
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

MultiSearch::Matches::Matches(const MultiSearch& automaton)
    : found_(automaton.pattern_count_, false),
      remaining_(automaton.pattern_count_),
      settled_(automaton.kind_.size(), 0),
      windows_(automaton.longs_.size()) {
  for (uint32_t id : automaton.empty_patterns_) mark(id);
}

void MultiSearch::Matches::mark(size_t id) {
  if (found_[id]) return;
  found_[id] = true;
  --remaining_;
}

uint32_t MultiSearch::go(uint32_t state, unsigned char byte) const {
  if (kind_[state] & kOneChild) return label_[state + 1] == byte ? state + 1 : kNone;
  const uint8_t* first = edge_byte_.data() + edges_at_[state];
  const uint8_t* last = edge_byte_.data() + edges_at_[state + 1];
  const uint8_t* at = std::lower_bound(first, last, byte);
  return at != last && *at == byte ? edge_target_[at - edge_byte_.data()] : kNone;
}

uint32_t MultiSearch::step(uint32_t state, unsigned char byte) const {
  for (;;) {
    if (state < row_count_) {
      uint32_t entry = rows_[static_cast<size_t>(state) * classes_ + class_of_[byte]];
      return (entry & kSpecial) ? entry ^ kSpecial : entry / static_cast<uint32_t>(classes_);
    }
    uint32_t next = go(state, byte);
    if (next != kNone) return next;
    state = failure_[state];
  }
}

bool MultiSearch::long_found(uint32_t id, const unsigned char* text, size_t at, size_t length,
                             Matches* matches) const {
  const Long& pattern = longs_[long_of_[id]];
  Matches::Window& window = matches->windows_[long_of_[id]];
  const size_t start = at - kAutomatonDepth;
  if (window.text == matches->text_ && start < window.from) return false;
  // The window holds every start from here to one pattern length on; where
  // the text ends first, every start the text has room for.
  const size_t size = pattern.text.size();
  const size_t span = std::min(length - start, 2 * size);
  if (pattern.finder.find(pattern.text, text + start, span) != TwoWay::kNone) return true;
  window.text = matches->text_;
  window.from = span == length - start ? length : start + span - size + 1;
  return false;
}

// Records the patterns that end at text[at - 1]: the state's own and those
// of its failure path. A pattern longer than the automaton's depth counts
// when the whole of it is found from there on.
void MultiSearch::report(uint32_t state, const unsigned char* text, size_t at, size_t length,
                         Matches* matches) const {
  uint32_t path[kAutomatonDepth + 1];
  size_t visited = 0;
  for (int32_t s = static_cast<int32_t>(state); s >= 0 && !matches->settled_[s]; s = suffix_output_[s]) {
    path[visited++] = static_cast<uint32_t>(s);
    for (int32_t o = own_[s]; o >= 0; o = out_next_[o]) {
      uint32_t id = out_pattern_[o];
      if (matches->found_[id]) continue;
      if (long_of_.empty() || long_of_[id] == kNone || long_found(id, text, at, length, matches)) matches->mark(id);
    }
  }
  // A state is settled when its own patterns and those of the states after
  // it on the path all have been found.
  for (size_t i = visited; i-- > 0;) {
    uint32_t s = path[i];
    if (i + 1 < visited && !matches->settled_[path[i + 1]]) break;
    for (int32_t o = own_[s]; o >= 0; o = out_next_[o]) {
      if (!matches->found_[out_pattern_[o]]) return;
    }
    matches->settled_[s] = 1;
  }
}

void MultiSearch::search(const char* chars, size_t length, Matches* matches) const {
  if (matches->complete()) return;
  ++matches->text_;
  const auto* text = reinterpret_cast<const unsigned char*>(chars);
  const uint32_t* rows = rows_.data();
  const uint8_t* class_of = class_of_;

  // Where the filter last let the automaton start from its root: a shallow
  // state only hands over to the filter again once the match it may still
  // be part of began after that point, so that every hand-over moves on.
  size_t anchor = filter_.on() ? filter_.next(text, 0, length) : 0;
  size_t at = anchor;
  uint32_t state = 0;
  while (at < length) {
    const uint8_t kind = kind_[state];
    if (kind & kReport) {
      report(state, text, at, length, matches);
      if (matches->complete()) return;
    }
    if (kind & kShallow) {
      size_t begin = at - (kind & kDepth);
      if (begin > anchor) {
        anchor = at = filter_.next(text, begin, length);
        state = 0;
        continue;
      }
    }
    if (kind & kChain) {
      const uint8_t* chain = label_.data() + state + 1;
      size_t n = std::min<size_t>(chain_[state], length - at);
      size_t same = same_prefix(chain, text + at, n);
      if (same > 0) {
        state += static_cast<uint32_t>(same);
        at += same;
        continue;
      }
    }
    if (kind & kCompact) {
      state = step(state, text[at++]);
      continue;
    }
    // Through the rows until a state that needs more than a table load.
    uint32_t entry = state * static_cast<uint32_t>(classes_);
    do {
      if (at == length) return;
      entry = rows[entry + class_of[text[at++]]];
    } while (!(entry & kSpecial));
    state = entry ^ kSpecial;
  }
  // The text ended in a state that was reached but not yet looked at.
  if (kind_[state] & kReport) report(state, text, at, length, matches);
}

std::vector<bool> MultiSearch::search(const char* text, size_t length) const {
  Matches matches(*this);
  search(text, length, &matches);
  return matches.found();
}
