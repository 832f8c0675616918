// Finding which of many texts occur in a large text, in a single pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logans/start_filter.h"
#include "logans/two_way.h"

// An Aho-Corasick automaton over all patterns at once, so that the cost of a
// search grows with the text's length and not with the number of patterns.
//
// Memory follows the patterns' size. The automaton holds the first
// kAutomatonDepth bytes of each pattern; where the head of a longer pattern
// is found, the whole pattern is looked for by two-way matching over the
// next twice its length, and the starts that window covered are not looked
// at again, so that a head recurring in the text without its rest costs no
// more than the text's length (times the number of long patterns sharing
// that head). States are numbered chain by chain
// (a run of states with one child each gets consecutive numbers), and only
// the first states, where a scan spends nearly all its time, get a complete
// row of transitions over byte classes; the others keep their own edges and
// a failure link.
//
// A scan goes fast through the text in three ways: while the automaton is in
// one of its first states, a vectorised filter skips to the next place where
// some pattern may start; a chain is compared with the text in one go; and a
// step between states with complete rows is a single table load.
class MultiSearch {
 public:
  // Pattern bytes held in the automaton; longer patterns are compared
  // beyond it.
  static constexpr size_t kAutomatonDepth = 256;

  // Memory the complete rows may take.
  static constexpr size_t kRowBytes = 4u << 20;

  // The patterns are copied as far as needed; the views may die afterwards.
  // The root always has a complete row, whatever `row_bytes` allows.
  explicit MultiSearch(const std::vector<std::string_view>& patterns, size_t row_bytes = kRowBytes);

  // What one search over a text, or over the pieces of one text, has found.
  class Matches {
   public:
    explicit Matches(const MultiSearch& automaton);
    // found()[i] tells whether patterns[i] occurred.
    const std::vector<bool>& found() const { return found_; }
    bool complete() const { return remaining_ == 0; }

   private:
    friend class MultiSearch;
    void mark(size_t id);

    std::vector<bool> found_;
    size_t remaining_;
    // Per state: every pattern it ends, through its failure links too, was
    // found; reaching it again has nothing to add.
    std::vector<uint8_t> settled_;
    // Per long pattern: in the text searched last, its starts before `from`
    // are known not to hold it.
    struct Window {
      uint64_t text = 0;
      size_t from = 0;
    };
    std::vector<Window> windows_;
    uint64_t text_ = 0;  // counts the texts searched
  };

  // Records in `matches` every pattern that occurs in text[0, length) as an
  // exact, case-sensitive substring. The text may hold any bytes, NUL
  // included. A match that runs past the text's end is not seen: the pieces
  // of a larger text must overlap by longest() - 1 bytes.
  void search(const char* text, size_t length, Matches* matches) const;

  // found[i] tells whether patterns[i] occurs in text[0, length). An empty
  // pattern occurs in every text.
  std::vector<bool> search(const char* text, size_t length) const;

  size_t longest() const { return longest_; }
  // Bytes held by the automaton and its filter.
  size_t memory() const;

 private:
  struct Trie;

  std::vector<uint16_t> number_states(const Trie& trie);
  void link_failures(const std::vector<uint32_t>& by_depth);
  void fill_rows(const std::vector<uint32_t>& by_depth);
  void mark_chains();
  // The state after `byte`, failure links followed.
  uint32_t step(uint32_t state, unsigned char byte) const;
  // The trie's own edge for `byte`, or kNone.
  uint32_t go(uint32_t state, unsigned char byte) const;
  void report(uint32_t state, const unsigned char* text, size_t at, size_t length, Matches* matches) const;
  // Looks for the long pattern whose head ends at text[at - 1].
  bool long_found(uint32_t id, const unsigned char* text, size_t at, size_t length, Matches* matches) const;

  size_t pattern_count_ = 0;
  size_t longest_ = 0;
  std::vector<uint32_t> empty_patterns_;
  // Patterns longer than kAutomatonDepth bytes, whole, with their finders;
  // long_of_[id] is the pattern's place among them (kNone for the others,
  // and empty when there are none).
  struct Long {
    std::string text;
    TwoWay finder;
  };
  std::vector<Long> longs_;
  std::vector<uint32_t> long_of_;

  static constexpr uint32_t kNone = 0xffffffffu;
  // Per state, kind_ holds these flags and, with kShallow, the depth.
  static constexpr uint8_t kReport = 0x80;   // ends a pattern, or a suffix of it does
  static constexpr uint8_t kOneChild = 0x40;  // its only child is the next state
  static constexpr uint8_t kCompact = 0x20;   // has no complete row
  static constexpr uint8_t kShallow = 0x10;   // the filter may take over here
  static constexpr uint8_t kChain = 0x08;     // a chain jump starts here
  static constexpr uint8_t kDepth = 0x03;
  // Kinds that a step must stop at rather than go on in the rows.
  static constexpr uint8_t kSpecialKinds = kReport | kCompact | kShallow | kChain;
  static_assert(StartFilter::kWidth - 1 <= kDepth, "a shallow state's depth fits its kind");

  std::vector<uint8_t> kind_;
  std::vector<uint32_t> failure_;
  std::vector<uint8_t> label_;     // byte of the edge into the state
  std::vector<uint32_t> edges_at_;  // states with several children: their edges
  std::vector<uint16_t> chain_;     // length of the chain from the state, at most kAutomatonDepth
  std::vector<int32_t> own_;        // first entry of the state's pattern list, or -1
  std::vector<int32_t> suffix_output_;  // nearest state on the failure path that ends a pattern
  std::vector<uint32_t> out_pattern_;   // pattern lists, chained through out_next_
  std::vector<int32_t> out_next_;
  // Edges of states with several children, sorted by byte per state.
  std::vector<uint8_t> edge_byte_;
  std::vector<uint32_t> edge_target_;

  // Complete rows for the first row_count_ states, over byte classes. An
  // entry is the target's row offset (state * classes_), or, for a target
  // that needs more than a table load, kSpecial | state.
  static constexpr uint32_t kSpecial = 0x80000000u;
  int classes_ = 1;
  uint8_t class_of_[256] = {};
  uint32_t row_count_ = 0;
  std::vector<uint32_t> rows_;

  StartFilter filter_;
};
