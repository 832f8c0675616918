// Two-way matching against a plain substring search: needles that repeat
// themselves (periodic or not) in texts made of their own pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "logans/two_way.h"

namespace {

size_t two_way(const std::string& needle, const std::string& text) {
  return TwoWay(needle).find(needle, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

size_t naive(const std::string& needle, const std::string& text) {
  size_t at = text.find(needle);
  return at == std::string::npos ? TwoWay::kNone : at;
}

TEST(TwoWay, FindsTheFirstOccurrenceAsAPlainSearchDoes) {
  std::mt19937 rng(31);
  const std::string alphabets[] = {"a", "ab", "abc", std::string("\0\xff", 2)};
  for (const std::string& alphabet : alphabets) {
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    auto random = [&](size_t n) {
      std::string s;
      for (size_t i = 0; i < n; ++i) s += alphabet[pick(rng)];
      return s;
    };
    for (int round = 0; round < 3000; ++round) {
      std::uniform_int_distribution<size_t> length(1, 12), repeats(1, 6);
      // A needle that is a short word repeated, sometimes with a change at
      // its end, and a text of the same word with the needle near its end.
      std::string word = random(length(rng)), needle;
      for (size_t r = repeats(rng); r > 0; --r) needle += word;
      if (round % 3 == 0) needle += random(length(rng) % 3);
      std::string text;
      for (size_t r = repeats(rng) + 2; r > 0; --r) text += word;
      text += random(length(rng));
      if (round % 2 == 0) text += needle.substr(0, needle.size() - round % needle.size()) + random(3);
      ASSERT_EQ(two_way(needle, text), naive(needle, text)) << "needle '" << needle << "' text '" << text << "'";
    }
  }
  EXPECT_EQ(two_way("abc", "ab"), TwoWay::kNone);
  EXPECT_EQ(two_way("abc", "abc"), 0u);
}

}  // namespace
