#include "logans/two_way.h"

#include <algorithm>
#include <cstring>

namespace {

// The start of the needle's maximal suffix in the byte order (or, with
// `reversed`, in the reversed order), less one, and that suffix's period.
ptrdiff_t maximal_suffix(const unsigned char* x, ptrdiff_t m, bool reversed, ptrdiff_t* period) {
  ptrdiff_t ms = -1, j = 0, k = 1, p = 1;
  while (j + k < m) {
    const unsigned char a = x[j + k], b = x[ms + k];
    if (reversed ? a > b : a < b) {
      j += k;
      k = 1;
      p = j - ms;
    } else if (a == b) {
      if (k != p) {
        ++k;
      } else {
        j += p;
        k = 1;
      }
    } else {
      ms = j;
      j = ms + 1;
      k = p = 1;
    }
  }
  *period = p;
  return ms;
}

}  // namespace

TwoWay::TwoWay(std::string_view needle) {
  const auto* x = reinterpret_cast<const unsigned char*>(needle.data());
  const auto m = static_cast<ptrdiff_t>(needle.size());
  ptrdiff_t p = 1, q = 1;
  const ptrdiff_t i = maximal_suffix(x, m, false, &p);
  const ptrdiff_t j = maximal_suffix(x, m, true, &q);
  const ptrdiff_t ell = std::max(i, j);
  const ptrdiff_t period = i > j ? p : q;
  split_ = static_cast<size_t>(ell + 1);
  // The left part recurs one period on: the whole needle has that period.
  periodic_ = std::memcmp(x, x + period, split_) == 0;
  period_ = periodic_ ? static_cast<size_t>(period) : std::max(split_, needle.size() - split_) + 1;
}

size_t TwoWay::find(std::string_view needle, const unsigned char* y, size_t n) const {
  const auto* x = reinterpret_cast<const unsigned char*>(needle.data());
  const size_t m = needle.size();
  if (m > n) return kNone;
  // With a periodic needle, `memory` bytes of the left part are known to
  // match after a shift by the period.
  size_t memory = 0;
  for (size_t at = 0; at <= n - m;) {
    size_t i = std::max(split_, memory);
    while (i < m && x[i] == y[at + i]) ++i;
    if (i < m) {
      at += i - split_ + 1;
      memory = 0;
      continue;
    }
    i = split_;
    while (i > memory && x[i - 1] == y[at + i - 1]) --i;
    if (i <= memory) return at;
    at += period_;
    memory = periodic_ ? m - period_ : 0;
  }
  return kNone;
}
