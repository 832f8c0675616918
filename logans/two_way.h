// Finding one text in another in time linear in both and in constant space:
// two-way matching (Crochemore and Perrin). The needle is split at a
// critical point; its right part is compared forwards, then its left part
// backwards, and a mismatch shifts it by as much as its periods allow, so
// no byte of the haystack is compared more than a few times whatever the
// needle repeats.
#pragma once

#include <cstddef>
#include <string_view>

class TwoWay {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Prepares the search for `needle` (not empty); the needle itself is not
  // kept: pass the same text to find().
  explicit TwoWay(std::string_view needle);

  // The first position where `needle` occurs whole in hay[0, length), or
  // kNone.
  size_t find(std::string_view needle, const unsigned char* hay, size_t length) const;

 private:
  size_t split_;   // the right part starts here
  size_t period_;  // the needle's period when periodic_, else a safe shift
  bool periodic_;
};
