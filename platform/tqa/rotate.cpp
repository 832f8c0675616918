#include "rotate.h"

#include <algorithm>

#include <VelnorTqa.h>

namespace tqa {

namespace {

// Where output row y starts in the input (element index) and the step
// between neighbouring output pixels, for a W x H input.
struct RowWalk {
  long start;
  long step;
};

RowWalk walk(int code, int y, long w, long h) {
  switch (code) {
    case TQA_ROT90:  // dst(x, y) = src(y, H-1-x)
      return {(h - 1) * w + y, -w};
    case TQA_ROT270:  // dst(x, y) = src(W-1-y, x)
      return {w - 1 - y, w};
    case TQA_FLIP_H:
      return {y * w + w - 1, -1};
    case TQA_FLIP_V:
      return {(h - 1 - y) * w, 1};
    case TQA_ROT180:
      return {(h - 1 - y) * w + w - 1, -1};
    default:
      return {y * w, 1};
  }
}

template <int C>
struct Px {
  uint8_t b[C];
};

template <int C>
void turn(const Plane& in, Plane& out, int code) {
  const Px<C>* src = reinterpret_cast<const Px<C>*>(in.data.data());
  Px<C>* dst = reinterpret_cast<Px<C>*>(out.data.data());
  // Rows in bands so that the column walks of 90 and 270 degrees stay in
  // the cache.
  constexpr int kBand = 16;
  constexpr int kTile = 256;
  for (int y0 = 0; y0 < out.height; y0 += kBand) {
    int y1 = std::min(out.height, y0 + kBand);
    for (int x0 = 0; x0 < out.width; x0 += kTile) {
      int x1 = std::min(out.width, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        RowWalk rw = walk(code, y, in.width, in.height);
        Px<C>* row = dst + static_cast<long>(y) * out.width;
        for (int x = x0; x < x1; ++x) row[x] = src[rw.start + x * rw.step];
      }
    }
  }
}

}  // namespace

bool valid_rotation(int code) {
  static const int kCodes[] = {0, TQA_FLIP_H, TQA_FLIP_V, TQA_ROT180, TQA_ROT90, TQA_ROT270};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

bool rotation_swaps_sides(int code) { return code == TQA_ROT90 || code == TQA_ROT270; }

Plane rotate(const Plane& in, int code) {
  bool swap = rotation_swaps_sides(code);
  Plane out(swap ? in.height : in.width, swap ? in.width : in.height, in.comp);
  switch (in.comp) {
    case 1: turn<1>(in, out, code); break;
    case 2: turn<2>(in, out, code); break;
    default: turn<4>(in, out, code); break;
  }
  return out;
}

}  // namespace tqa
