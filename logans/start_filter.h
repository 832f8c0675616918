// Where in a text some pattern may start: a filter over the first bytes of
// the patterns that misses no start and raises few false alarms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class StartFilter {
 public:
  // Bytes of each pattern's head the filter looks at.
  static constexpr size_t kWidth = 3;

  // A filter that is off: every position may start a pattern.
  StartFilter() = default;

  // A filter over the patterns' heads (their first kWidth bytes, or fewer
  // for a shorter pattern; none empty). Off when the heads are so many and
  // so different that it would raise alarms nearly everywhere.
  explicit StartFilter(const std::vector<std::string_view>& heads);

  bool on() const { return next_ != nullptr; }

  // The first position p in [from, end) where text[p...] may begin with a
  // head (bytes at and past `end` may be anything), or `end` when there is
  // none. Reads nothing at or past `end`.
  size_t next(const unsigned char* text, size_t from, size_t end) const { return next_(*this, text, from, end); }

  // The heads fall into kBuckets groups; for each of the kWidth positions of
  // a head, a byte's mask has bit b set when some head of group b may have
  // that byte there. The vector form splits a byte into its two halves and
  // ANDs the masks of both (low_/high_), so it may admit a few more bytes
  // than byte_: byte_ is the AND of the two.
  static constexpr int kBuckets = 8;
  uint8_t low_[kWidth][16] = {};
  uint8_t high_[kWidth][16] = {};
  uint8_t byte_[kWidth][256] = {};

 private:
  size_t (*next_)(const StartFilter&, const unsigned char*, size_t, size_t) = nullptr;
};

// The filter's search, one byte at a time; it ends every search.
size_t next_start_scalar(const StartFilter& filter, const unsigned char* text, size_t from, size_t end);
// The same 32 bytes at a time with AVX2; nullptr where the processor or the
// build has none.
extern size_t (*const next_start_avx2)(const StartFilter&, const unsigned char*, size_t, size_t);
// The same 16 bytes at a time with ARM's NEON; nullptr in a build for a
// processor without it.
extern size_t (*const next_start_neon)(const StartFilter&, const unsigned char*, size_t, size_t);
