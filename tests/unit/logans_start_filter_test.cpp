// The start filter: no start missed, and its vector form answers as its
// byte-at-a-time form does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logans/start_filter.h"

namespace {

// Where h begins first at or after `from`; a head cut off by the text's end
// may still begin a pattern there.
size_t first_start(const std::string& text, const std::string& h, size_t from) {
  for (size_t p = from; p < text.size(); ++p) {
    size_t n = std::min(h.size(), text.size() - p);
    if (text.compare(p, n, h, 0, n) == 0) return p;
  }
  return std::string::npos;
}

TEST(StartFilter, MissesNoHeadAndVectorFormAgrees) {
  std::mt19937 rng(77);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzAZ:_ \n\x80\xff";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 50; ++round) {
    std::uniform_int_distribution<int> count(1, 64), length(1, 3);
    std::vector<std::string> heads(static_cast<size_t>(count(rng)));
    for (std::string& h : heads) {
      for (int i = length(rng); i > 0; --i) h += alphabet[pick(rng)];
    }
    std::string text;
    for (int i = 0; i < 150; ++i) text += alphabet[pick(rng)];
    StartFilter filter(std::vector<std::string_view>(heads.begin(), heads.end()));
    ASSERT_TRUE(filter.on());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t from = 0; from <= text.size(); ++from) {
      size_t next = next_start_scalar(filter, bytes, from, text.size());
      if (next_start_avx2 != nullptr) {
        ASSERT_EQ(next_start_avx2(filter, bytes, from, text.size()), next);
      }
      if (next_start_neon != nullptr) {
        ASSERT_EQ(next_start_neon(filter, bytes, from, text.size()), next);
      }
      for (const std::string& h : heads) {
        size_t at = first_start(text, h, from);
        if (at != std::string::npos) {
          ASSERT_LE(next, at) << "head '" << h << "' from " << from;
        }
      }
    }
  }
}

// Both ARM builds (armhf with NEON, as armeabi-v7a) search with NEON.
TEST(StartFilter, ArmBuildsHaveTheNeonForm) {
#if defined(__arm__) || defined(__aarch64__)
  EXPECT_NE(next_start_neon, nullptr);
#else
  GTEST_SKIP() << "not an ARM build";
#endif
}

TEST(StartFilter, OffWhenHeadsAreTooMany) {
  std::vector<std::string> heads;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'c'; ++b) heads.push_back(std::string{a, b, 'x'});
  }
  EXPECT_FALSE(StartFilter(std::vector<std::string_view>(heads.begin(), heads.end())).on());
}

}  // namespace
