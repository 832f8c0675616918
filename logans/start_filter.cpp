#include "logans/start_filter.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace {

// With more different heads than this, each group holds so many that the
// masks admit most bytes, and the filter would only slow the scan down.
constexpr size_t kMostHeads = 64;
// Heads so few that the masks admit little besides them.
constexpr size_t kFewHeads = 16;

// The different heads at `offset` in sorted order, or more than `limit`
// of them when there are more.
std::vector<std::string_view> heads_at(const std::vector<std::string_view>& starts, size_t offset, size_t limit) {
  std::unordered_set<std::string_view> seen;
  for (std::string_view start : starts) {
    if (seen.insert(start.substr(offset, StartFilter::kWidth)).second && seen.size() > limit) break;
  }
  std::vector<std::string_view> heads(seen.begin(), seen.end());
  std::sort(heads.begin(), heads.end());
  return heads;
}

}  // namespace

StartFilter::StartFilter(const std::vector<std::string_view>& starts) {
  if (starts.empty()) return;
  size_t shortest = kConfirmWidth;
  for (std::string_view start : starts) shortest = std::min(shortest, start.size());
  // The last offset with few heads, or else the one with fewest; every
  // pattern has its kWidth bytes there, except at offset 0.
  std::vector<std::string_view> distinct;
  for (size_t offset = 0; offset == 0 || offset + kWidth <= shortest; ++offset) {
    std::vector<std::string_view> heads = heads_at(starts, offset, kMostHeads);
    if (offset == 0 || heads.size() <= std::max(kFewHeads, distinct.size())) {
      offset_ = offset;
      distinct.swap(heads);
    }
  }
  if (distinct.size() > kMostHeads) return;

  // Neighbours in sorted order share their first bytes, so a group of them
  // admits few bytes that none of them has.
  for (size_t i = 0; i < distinct.size(); ++i) {
    const uint8_t bit = static_cast<uint8_t>(1u << (i * kBuckets / distinct.size()));
    std::string_view head = distinct[i];
    for (size_t j = 0; j < kWidth; ++j) {
      for (int half = 0; half < 16; ++half) {
        // Past a short head's end any byte may follow.
        bool any = j >= head.size();
        if (any || (static_cast<unsigned char>(head[j]) & 15) == half) low_[j][half] |= bit;
        if (any || (static_cast<unsigned char>(head[j]) >> 4) == half) high_[j][half] |= bit;
      }
    }
  }
  for (size_t j = 0; j < kWidth; ++j) {
    for (int v = 0; v < 256; ++v) byte_[j][v] = low_[j][v & 15] & high_[j][v >> 4];
  }
  next_ = next_start_avx2 != nullptr   ? next_start_avx2
          : next_start_neon != nullptr ? next_start_neon
                                       : next_start_scalar;

  // About 16 bits per start: few alarms pass the confirmation by chance.
  size_t longs = 0;
  for (std::string_view start : starts) {
    if (start.size() >= kConfirmWidth) ++longs;
  }
  auto size = [](Starts* set, size_t width, size_t count) {
    set->width = width;
    int bits = 12;
    while (bits < 24 && (size_t{1} << bits) < 16 * count) ++bits;
    set->shift = 64 - bits;
    set->bits.assign((size_t{1} << bits) / 64, 0);
  };
  if (longs > 0) size(&long_, kConfirmWidth, longs);
  if (longs < starts.size()) size(&short_, shortest, starts.size() - longs);
  for (std::string_view start : starts) {
    Starts& set = start.size() >= kConfirmWidth ? long_ : short_;
    set.add(reinterpret_cast<const unsigned char*>(start.data()));
  }
}

size_t next_start_scalar(const StartFilter& f, const unsigned char* text, size_t from, size_t end) {
  const size_t k = f.offset_;
  size_t p = from + k;
  for (; p + StartFilter::kWidth <= end; ++p) {
    if ((f.byte_[0][text[p]] & f.byte_[1][text[p + 1]] & f.byte_[2][text[p + 2]]) &&
        f.confirmed(text + p - k, end - p + k)) {
      return p - k;
    }
  }
  // The last positions: the bytes past the end may be anything.
  for (; p < end; ++p) {
    uint8_t m = f.byte_[0][text[p]];
    if (p + 1 < end) m &= f.byte_[1][text[p + 1]];
    if (m != 0 && f.confirmed(text + p - k, end - p + k)) return p - k;
  }
  return end;
}
