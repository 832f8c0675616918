// The blit engine's working images: packed rows of fixed-size elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqa {

struct Plane {
  int width = 0;
  int height = 0;
  int comp = 1;  // bytes per element: 1 luma, 2 (V, U) pair, 4 RGBA
  std::vector<uint8_t> data;

  Plane() = default;
  Plane(int w, int h, int c)
      : width(w), height(h), comp(c), data(static_cast<size_t>(w) * h * c) {}
  size_t row_bytes() const { return static_cast<size_t>(width) * comp; }
  uint8_t* row(int r) { return data.data() + r * row_bytes(); }
  const uint8_t* row(int r) const { return data.data() + r * row_bytes(); }
};

// A YUV image: a luma plane and a plane of (V, U) pairs. The chroma plane's
// size gives its subsampling: half the luma width, and half (4:2:0) or all
// (4:2:2) of the luma height.
struct Yuv {
  Plane luma;
  Plane chroma;
};

}  // namespace tqa
