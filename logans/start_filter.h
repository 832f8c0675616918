// Where in a text some pattern may start: a filter over the first bytes of
// the patterns that misses no start and raises few false alarms. A kernel
// looks for places where three bytes at one offset of every pattern may fit
// some pattern; each such place is then confirmed by a hash of the first
// bytes of the patterns long enough to fit there. The offset is the last
// one where the patterns have few different bytes: patterns that share
// their first bytes with much of the text (a log tag at the head of every
// line) differ further on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class StartFilter {
 public:
  // Bytes of each pattern the kernels look at, from offset_ on.
  static constexpr size_t kWidth = 3;
  // Pattern bytes the confirmation looks at: the first kConfirmWidth bytes
  // of a pattern at least that long, all of a shorter one.
  static constexpr size_t kConfirmWidth = 32;

  // A filter that is off: every position may start a pattern.
  StartFilter() = default;

  // A filter over the patterns' starts (each pattern's first kConfirmWidth
  // bytes, or all of a shorter one; none empty). Off when their first
  // kWidth bytes are so many and so different that the kernel would raise
  // alarms nearly everywhere.
  explicit StartFilter(const std::vector<std::string_view>& starts);

  bool on() const { return next_ != nullptr; }
  // Bytes held besides the object itself.
  size_t memory() const { return (long_.bits.capacity() + short_.bits.capacity()) * sizeof(uint64_t); }

  // The first position p in [from, end) where a pattern may occur whole in
  // text[p, end), or `end` when there is none. Reads nothing at or past
  // `end`.
  size_t next(const unsigned char* text, size_t from, size_t end) const { return next_(*this, text, from, end); }

  // Whether a pattern may occur whole at `at`, `room` bytes before the end
  // of the text, by the hash of its first bytes: the kernels' last word.
  bool confirmed(const unsigned char* at, size_t room) const {
    return (long_.width != 0 && room >= long_.width && long_.has(at)) ||
           (short_.width != 0 && room >= short_.width && short_.has(at));
  }

  // The kWidth bytes at offset_ of every pattern (its head, here) fall into
  // kBuckets groups; for each of the kWidth positions of a head, a byte's
  // mask has bit b set when some head of group b may have that byte there.
  // The vector form splits a byte into its two halves and ANDs the masks of
  // both (low_/high_), so it may admit a few more bytes than byte_: byte_ is
  // the AND of the two.
  static constexpr int kBuckets = 8;
  size_t offset_ = 0;
  uint8_t low_[kWidth][16] = {};
  uint8_t high_[kWidth][16] = {};
  uint8_t byte_[kWidth][256] = {};

 private:
  // One set of patterns confirmed by a hash of their first `width` bytes:
  // a bit per hash value of a pattern's start.
  struct Starts {
    size_t width = 0;
    int shift = 64;
    std::vector<uint64_t> bits;
    void add(const unsigned char* start) {
      const uint64_t h = hash(start, width) >> shift;
      bits[h / 64] |= uint64_t{1} << (h % 64);
    }
    bool has(const unsigned char* at) const {
      const uint64_t h = hash(at, width) >> shift;
      return (bits[h / 64] >> (h % 64)) & 1;
    }
  };

  // The hash of the first `width` bytes at `at`, eight at a time (the last
  // eight overlap the ones before when the width is no multiple of eight).
  static uint64_t hash(const unsigned char* at, size_t width) {
    uint64_t h = width;
    auto mix = [&h](uint64_t word) { h = (h ^ word) * 0x9e3779b97f4a7c15u; };
    uint64_t word = 0;
    if (width < 8) {
      std::memcpy(&word, at, width);
      mix(word);
    } else {
      for (size_t i = 0; i + 8 <= width; i += 8) {
        std::memcpy(&word, at + i, 8);
        mix(word);
      }
      if (width % 8 != 0) {
        std::memcpy(&word, at + width - 8, 8);
        mix(word);
      }
    }
    return h ^ (h >> 29);
  }

  size_t (*next_)(const StartFilter&, const unsigned char*, size_t, size_t) = nullptr;
  // The patterns of at least kConfirmWidth bytes, and the shorter ones by
  // the length of the shortest.
  Starts long_, short_;
};

// The kernels, each StartFilter::next: they look for heads from
// from + offset_ on, and confirm the pattern start offset_ bytes before. The
// scalar one takes one byte at a time; it also ends the vector kernels'
// searches.
size_t next_start_scalar(const StartFilter& filter, const unsigned char* text, size_t from, size_t end);
// The same 32 bytes at a time with AVX2; nullptr where the processor or the
// build has none.
extern size_t (*const next_start_avx2)(const StartFilter&, const unsigned char*, size_t, size_t);
// The same 16 bytes at a time with ARM's NEON; nullptr in a build for a
// processor without it.
extern size_t (*const next_start_neon)(const StartFilter&, const unsigned char*, size_t, size_t);
