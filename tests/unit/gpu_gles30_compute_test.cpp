// The GLES 3 compute test's conversion on Mesa's surfaceless display, with
// pixels that all differ: each texel holds its four pixels in order, red in
// the lowest byte, as the conversion matrix gives them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gpu/gles30_compute.h"
#include "harness/host_drivers.h"

namespace {

using namespace gles30;

struct Pixel {
  int x, y;
  uint8_t yuv[3];
};

// Red, green, blue, alpha of one pixel by the test's matrix, rounded as a
// normalised byte.
std::vector<int> expected_rgba(const uint8_t yuv[3]) {
  const float y = (yuv[0] - 16) / 255.0f, u = (yuv[1] - 128) / 255.0f, v = (yuv[2] - 128) / 255.0f;
  const float rgba[4] = {0.864f * y + 1.196f * v, 0.664f * y - 0.391f * u - 0.813f * v,
                         1.164f * y + 2.018f * u, 1.0f};
  std::vector<int> out;
  for (float c : rgba) out.push_back(static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
  return out;
}

TEST(Gles30Compute, TexelsHoldTheirFourPixelsInOrder) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  setenv("EGL_PLATFORM", "surfaceless", 1);
  ASSERT_EQ(initEgl(kWidth, kHeight), 0);
  ASSERT_EQ(initProgram(), 0);
  initVBO();

  const Pixel kPixels[] = {
      {0, 0, {120, 120, 120}}, {1, 0, {235, 128, 128}}, {2, 0, {60, 200, 128}},
      {3, 0, {180, 128, 40}},  {4, 0, {16, 90, 220}},   {7, 0, {200, 60, 160}},
      {0, 1, {100, 150, 110}}, {319, 239, {90, 240, 20}},
  };
  std::vector<uint8_t> planes(kPlaneBytes * 3, 128);
  for (const Pixel& p : kPixels) {
    for (int plane = 0; plane < 3; ++plane) {
      planes[plane * kPlaneBytes + static_cast<size_t>(p.y) * kWidth + p.x] = p.yuv[plane];
    }
  }
  performCompute(planes.data(), planes.data() + kPlaneBytes, planes.data() + 2 * kPlaneBytes);
  std::vector<uint8_t> image(kImageBytes, 0);
  readBack(image.data());

  // Texel (x / 4, y) holds pixel x as its (x % 4)th 32-bit word.
  for (const Pixel& p : kPixels) {
    const size_t at = (static_cast<size_t>(p.y) * (kWidth / 4) + p.x / 4) * 16 + (p.x % 4) * 4;
    const std::vector<int> want = expected_rgba(p.yuv);
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(image[at + c], want[c], 1) << "pixel " << p.x << "," << p.y << " channel " << c;
    }
  }
}

}  // namespace
