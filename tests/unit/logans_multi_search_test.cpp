// The single-pass multi-pattern search against a plain substring search.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logans/multi_search.h"

namespace {

std::vector<bool> search(const std::vector<std::string>& patterns, const std::string& text) {
  return MultiSearch(std::vector<std::string_view>(patterns.begin(), patterns.end())).search(text.data(), text.size());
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
TEST(MultiSearch, AgreesWithNaiveSearchOnRandomInputs) {
  const std::string alphabets[] = {"ab", "abc", std::string("a\0b\xff", 4), "abcdefghij"};
  std::mt19937 rng(12345);
  for (const std::string& alphabet : alphabets) {
    for (int round = 0; round < 300; ++round) {
      std::uniform_int_distribution<int> count(1, 12), pattern_length(1, 6), text_length(0, 200);
      std::vector<std::string> patterns;
      int n = count(rng);
      for (int i = 0; i < n; ++i) patterns.push_back(random_text(rng, alphabet, pattern_length(rng)));
      std::string text = random_text(rng, alphabet, text_length(rng));
      // Some patterns taken from the text itself, so that longer ones match
      // too, at the very start, the very end and across the cut points.
      if (text.size() > 8) {
        std::uniform_int_distribution<size_t> at(0, text.size() - 8);
        patterns.push_back(text.substr(at(rng), 8));
        patterns.push_back(text.substr(text.size() - 5));
        patterns.push_back(text.substr(0, 3));
      }
      ASSERT_EQ(search(patterns, text), naive(patterns, text))
          << "alphabet size " << alphabet.size() << " round " << round;
    }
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
      {"shorter than the cut into pieces", {"xy", "y"}, "xy", {true, true}},
      {"duplicate patterns", {"boot", "boot"}, "no boot anim", {true, true}},
      {"pattern inside another", {"GPU hang", "hang", "GPU hanging"}, "GPU hang at 3", {true, true, false}},
      {"text after a NUL", {"after"}, std::string("before\0after", 12), {true}},
      {"no patterns", {}, "text", {}},
      {"case-sensitive", {"Fatal"}, "fatal", {false}},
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

}  // namespace
