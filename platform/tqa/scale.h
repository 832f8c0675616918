// Resampling of working planes, as the accelerator's scaler computes it.
#pragma once

#include <cstdint>
#include <vector>

#include "plane.h"

namespace tqa {

// The filter of one direction: for each output position, `count` source
// indexes and integer coefficients; result = (sum + half) >> shift.
struct Taps {
  int count = 0;
  int shift = 0;
  std::vector<int> index;  // out * count entries
  std::vector<int> coef;   // out * count entries
};

// Reducing: centre-aligned bilinear with 8-bit weights. Enlarging: the
// generation's cubic filter (8 phases / 6 bits on the first generation,
// 64 phases / 7 bits on the second). `chroma` marks a chroma axis at half
// the luma resolution, which enlarges in luma coordinates from repeated
// samples.
Taps make_taps(int in, int out, int generation, bool chroma);

// The four cubic coefficients of a phase (of `phases`), scaled to `unit`.
void cubic_coefficients(int phase, int phases, int unit, int coef[4]);

// The axes along which a plane holds chroma at half the luma resolution:
// both for 4:2:0 chroma, the width only for 4:2:2, none for luma and RGBA.
struct HalfAxes {
  bool width = false;
  bool height = false;
};

// A filter's taps made ready for 16-bit sums: each sum runs modulo 2^16
// from `base` (the rounding half plus `lift` << shift, which keeps every
// sum of negative taps above zero), so that output = clamp((sum >> shift)
// - lift, 0, 255) is the exact (sum + half) >> shift of the taps. The
// largest sum of any filter fits 16 bits (checked by the tests).
struct Sums16 {
  int count = 0;
  int shift = 0;
  int lift = 0;
  uint16_t base = 0;
  std::vector<int> index;         // out * count source elements
  std::vector<uint16_t> coef;     // out * count coefficients, modulo 2^16
};
Sums16 sums16(const Taps& taps);

// The plane resampled to out_w x out_h one output row at a time, vertical
// pass first: each row is filtered from the source rows it needs, then
// along the row. A size that does not change skips its pass.
class RowScaler {
 public:
  RowScaler(const Plane& in, int out_w, int out_h, int generation, HalfAxes half);
  // Output row r: out_w elements, valid until the next call.
  const uint8_t* row(int r);

 private:
  const Plane& in_;
  int out_w_;
  bool vertical_ = false;
  bool horizontal_ = false;
  Sums16 rows_;
  Sums16 columns_;
  std::vector<int> start_;          // first source element of each output pixel's window
  std::vector<uint16_t> lanes_;     // each window's coefficients, repeated for an element's bytes
  std::vector<uint8_t> tall_;       // the row the horizontal pass reads
  std::vector<uint8_t> wide_;       // the row after the horizontal pass
};

// The plane brought to out_w x out_h by nearest sampling (element
// floor(o * in / out)): halving keeps every second row or column, doubling
// repeats each one.
Plane nearest(Plane in, int out_w, int out_h);

}  // namespace tqa
