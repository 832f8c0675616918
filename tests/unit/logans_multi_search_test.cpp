// The single-pass multi-pattern search against a plain substring search.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logans/multi_search.h"

namespace {

std::vector<std::string_view> views(const std::vector<std::string>& patterns) {
  return std::vector<std::string_view>(patterns.begin(), patterns.end());
}

std::vector<bool> search(const std::vector<std::string>& patterns, const std::string& text,
                         size_t row_bytes = MultiSearch::kRowBytes) {
  return MultiSearch(views(patterns), row_bytes).search(text.data(), text.size());
}

std::vector<bool> naive(const std::vector<std::string>& patterns, const std::string& text) {
  std::vector<bool> found;
  for (const std::string& p : patterns) found.push_back(text.find(p) != std::string::npos);
  return found;
}

std::string random_text(std::mt19937& rng, const std::string& alphabet, size_t length) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[pick(rng)];
  return text;
}

// Small alphabets make patterns overlap, nest and share prefixes and
// suffixes; the NUL and high bytes check that the text is not a C string.
// A few patterns use the start filter, many turn it off; without room for
// rows every state but the root is in the compact form.
TEST(MultiSearch, AgreesWithNaiveSearchOnRandomInputs) {
  const std::string alphabets[] = {"ab", "abc", std::string("a\0b\xff", 4), "abcdefghij"};
  struct Shape {
    int fewest, most;  // patterns
    size_t row_bytes;
  };
  const Shape shapes[] = {{1, 12, MultiSearch::kRowBytes}, {1, 12, 0}, {70, 120, MultiSearch::kRowBytes},
                          {70, 120, 0}, {1, 12, 600}};
  std::mt19937 rng(12345);
  for (const Shape& shape : shapes) {
    for (const std::string& alphabet : alphabets) {
      for (int round = 0; round < 150; ++round) {
        std::uniform_int_distribution<int> count(shape.fewest, shape.most), pattern_length(1, 9),
            text_length(0, 300);
        std::vector<std::string> patterns;
        int n = count(rng);
        for (int i = 0; i < n; ++i) patterns.push_back(random_text(rng, alphabet, pattern_length(rng)));
        std::string text = random_text(rng, alphabet, text_length(rng));
        // Some patterns taken from the text itself, so that longer ones match
        // too, at the very start and the very end.
        if (text.size() > 12) {
          std::uniform_int_distribution<size_t> at(0, text.size() - 12);
          patterns.push_back(text.substr(at(rng), 12));
          patterns.push_back(text.substr(text.size() - 5));
          patterns.push_back(text.substr(0, 3));
        }
        ASSERT_EQ(search(patterns, text, shape.row_bytes), naive(patterns, text))
            << "alphabet size " << alphabet.size() << " patterns " << n << " rows " << shape.row_bytes << " round "
            << round;
      }
    }
  }
}

// Patterns longer than the automaton holds: the rest is compared where the
// head is found, and a head found without its rest does not count.
TEST(MultiSearch, PatternsLongerThanTheAutomaton) {
  const size_t depth = MultiSearch::kAutomatonDepth;
  std::mt19937 rng(99);
  for (int round = 0; round < 20; ++round) {
    std::string text = random_text(rng, "ab", 3000);
    std::uniform_int_distribution<size_t> length(depth + 1, 3 * depth), at(0, text.size() - 3 * depth);
    std::vector<std::string> patterns;
    for (int i = 0; i < 6; ++i) {
      std::string p = text.substr(at(rng), length(rng));
      patterns.push_back(p);
      std::string last_changed = p, first_rest_changed = p;
      last_changed.back() ^= 3;
      first_rest_changed[depth] ^= 3;
      patterns.push_back(last_changed);
      patterns.push_back(first_rest_changed);
    }
    patterns.push_back(text.substr(text.size() - depth - 1));
    patterns.push_back(text + "a");
    ASSERT_EQ(search(patterns, text), naive(patterns, text)) << "round " << round;
  }
}

// Long patterns whose heads recur all over the text: a periodic text holds
// the head at every period, and the whole pattern only once, or nowhere, or
// cut short by the end of the text.
TEST(MultiSearch, LongPatternsWithRecurringHeads) {
  const size_t depth = MultiSearch::kAutomatonDepth;
  std::mt19937 rng(404);
  for (int round = 0; round < 40; ++round) {
    std::uniform_int_distribution<size_t> word_length(1, 7), repeats(depth, 3 * depth), cut(0, 30);
    const std::string word = random_text(rng, "abc", word_length(rng));
    std::string pattern;
    while (pattern.size() < repeats(rng)) pattern += word;
    const std::string ending = random_text(rng, "abcd", 1 + cut(rng) % 4);
    std::string text;
    while (text.size() < repeats(rng) * 2) text += word;
    text += pattern.substr(0, pattern.size() - cut(rng)) + ending;
    const std::vector<std::string> patterns = {pattern + ending, pattern + "d", pattern, word + ending};
    ASSERT_EQ(search(patterns, text), naive(patterns, text)) << "round " << round;
  }
}

TEST(MultiSearch, EdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::string> patterns;
    std::string text;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {"empty text", {"a", ""}, "", {false, true}},
      {"shorter than the filter's width", {"xy", "y"}, "xy", {true, true}},
      {"duplicate patterns", {"boot", "boot"}, "no boot anim", {true, true}},
      {"pattern inside another", {"GPU hang", "hang", "GPU hanging"}, "GPU hang at 3", {true, true, false}},
      {"text after a NUL", {"after"}, std::string("before\0after", 12), {true}},
      {"no patterns", {}, "text", {}},
      {"case-sensitive", {"Fatal"}, "fatal", {false}},
      {"match ends the text", {"tail end"}, "at the tail end", {true}},
      {"chain cut one byte short", {"abcdefgh"}, "abcdefgabcdefg", {false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search(c.patterns, c.text), c.expected) << c.name;
  }
}

// Every byte value used by some pattern: no byte is left over for the
// class of bytes that no pattern uses.
TEST(MultiSearch, AllByteValuesInPatterns) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  std::vector<std::string> patterns = {every, every.substr(250) + every.substr(0, 3), "\x01\x02"};
  std::string text = "zz" + every.substr(200) + every.substr(0, 10);
  EXPECT_EQ(search(patterns, text), naive(patterns, text));
}

// A dense table for every pattern byte once cost hundreds of megabytes for a
// single long pattern: the automaton now holds a bounded head of it.
TEST(MultiSearch, MemoryFollowsThePatterns) {
  std::mt19937 rng(5);
  std::vector<std::string> one = {random_text(rng, "abcdefghijklmnopqrstuvwxyz .:", 1u << 20)};
  EXPECT_LT(MultiSearch(views(one)).memory(), 2u << 20);
}

}  // namespace
