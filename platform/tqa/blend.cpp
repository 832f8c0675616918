#include "blend.h"

#include <algorithm>
#include <cstring>

#include "wide_rows.h"

namespace tqa {

bool valid_blend(uint32_t word) {
  return word == 0 || (word & 0xFFFF) == kBlendSrcOver || (word & 0xFFFF) == kBlendSrc;
}

TQA_WIDE_ROWS void blend_row(const uint8_t* s, uint8_t* d, int pixels, uint32_t word, int generation) {
  const bool second = generation >= 2;
  const size_t bytes = static_cast<size_t>(pixels) * 4;
  if ((word & 0xFFFF) == kBlendSrc) {
    if (second) std::memcpy(d, s, bytes);
    return;
  }
  // Premultiplied source over: C = min(255, Cs + Cd * (256 - e) / 256),
  // A = e, with the effective alpha e = As (second generation) or 0.
  for (size_t i = 0; i < bytes; i += 4) {
    int e = second ? s[i + 3] : 0;
    for (int c = 0; c < 3; ++c) d[i + c] = static_cast<uint8_t>(std::min(255, s[i + c] + ((d[i + c] * (256 - e)) >> 8)));
    d[i + 3] = static_cast<uint8_t>(e);
  }
}

}  // namespace tqa
