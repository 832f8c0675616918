// Resampling of working planes, as the accelerator's scaler computes it.
#pragma once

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

// The plane resampled to out_w x out_h, vertical pass first.
Plane scale(const Plane& in, int out_w, int out_h, int generation, HalfAxes half);

// The plane brought to out_w x out_h by nearest sampling (element
// floor(o * in / out)): halving keeps every second row or column, doubling
// repeats each one.
Plane nearest(Plane in, int out_w, int out_h);

}  // namespace tqa
