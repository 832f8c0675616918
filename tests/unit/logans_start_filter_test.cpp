// The start filter: no start missed, and its vector form answers as its
// byte-at-a-time form does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logans/start_filter.h"

namespace {

// Where pattern h occurs whole first at or after `from`.
size_t first_start(const std::string& text, const std::string& h, size_t from) {
  return text.find(h, from);
}

// Patterns of 1 to 48 bytes, some sharing their first bytes (as rules
// sharing a log tag do) and planted in the text: the filter stops at or
// before each occurrence, and the kernels agree with each other.
TEST(StartFilter, MissesNoStartAndVectorFormAgrees) {
  std::mt19937 rng(77);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzAZ:_ \n\x80\xff";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  auto random = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += alphabet[pick(rng)];
    return s;
  };
  for (int round = 0; round < 50; ++round) {
    std::uniform_int_distribution<int> count(1, 64), length(1, 40);
    const std::string tag = random(3);
    std::vector<std::string> patterns(static_cast<size_t>(count(rng)));
    // Every other round all patterns are long enough for the kernel to look
    // past their shared tag.
    for (std::string& p : patterns) {
      p = (round % 2 == 0 ? tag : "") + random(static_cast<size_t>(length(rng)) + (round % 4 < 2 ? 8 : 0));
    }
    std::string text;
    for (int i = 0; i < 12; ++i) text += random(12) + (i % 3 == 0 ? patterns[i % patterns.size()] : tag);
    std::vector<std::string_view> starts;
    for (const std::string& p : patterns) starts.push_back(std::string_view(p).substr(0, StartFilter::kConfirmWidth));
    StartFilter filter(starts);
    ASSERT_TRUE(filter.on());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t from = 0; from <= text.size(); ++from) {
      const size_t next = next_start_scalar(filter, bytes, from, text.size());
      if (next_start_avx2 != nullptr) {
        ASSERT_EQ(next_start_avx2(filter, bytes, from, text.size()), next);
      }
      if (next_start_neon != nullptr) {
        ASSERT_EQ(next_start_neon(filter, bytes, from, text.size()), next);
      }
      for (const std::string& p : patterns) {
        size_t at = first_start(text, p, from);
        if (at != std::string::npos) {
          ASSERT_LE(next, at) << "pattern '" << p << "' from " << from;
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
