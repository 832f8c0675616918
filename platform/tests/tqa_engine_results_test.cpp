// The software accelerator's results over every pair of formats, at equal
// size, enlarged, reduced and stretched, turned, mirrored and blended, on
// both generations: each source format's results are folded into one
// digest and held to the digests of the engine as it was first checked
// against the hardware's references. Any change of a result by a faster
// route through the engine shows here.
#include <gtest/gtest.h>

#include <VelnorTqa.h>

#include <algorithm>

#include <cstring>
#include <vector>

#include "platform/tqa/scale.h"

namespace {

const int kCodes[] = {1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 15, 17, 21, 22};

bool is_yuv(int code) { return code >= 8; }

struct Geometry {
  int image_w, image_h;  // the whole images (source and destination alike)
  int sx, sy, sw, sh;    // source rectangle
  int dx, dy, dw, dh;    // destination rectangle
  bool odd;              // odd sizes: RGB to RGB only
};

const Geometry kGeometries[] = {
    {16, 10, 2, 2, 10, 6, 4, 0, 10, 6, false},   // same size, rectangles inside the images
    {16, 10, 0, 0, 6, 4, 0, 0, 16, 10, false},   // enlarged
    {16, 10, 0, 0, 16, 10, 2, 4, 6, 4, false},   // reduced
    {16, 10, 2, 0, 12, 4, 8, 2, 6, 8, false},    // narrower and taller
    {15, 9, 1, 2, 7, 5, 0, 0, 13, 3, true},      // odd sizes
};

const uint32_t kRotations[] = {0, TQA_ROT90, TQA_FLIP_H};
const uint32_t kBlends[] = {0, 0xFF0105, 0xFF0405};

void fill(std::vector<uint8_t>& bytes, uint32_t seed) {
  for (uint8_t& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
}

uint64_t fold(uint64_t hash, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

tqa_info record(std::vector<uint8_t>& image, const Geometry& g, bool source, int format) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  tqa_set_address(&info, image.data());
  info.rect = source ? tqa_rect{g.sx, g.sy, g.sw, g.sh, g.image_w, g.image_h, format}
                     : tqa_rect{g.dx, g.dy, g.dw, g.dh, g.image_w, g.image_h, format};
  info.flag = 1;
  return info;
}

// Every blit from one source format, folded in a fixed order.
uint64_t digest(int generation, int from) {
  android::VelnorTqa tqa(generation);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (int to : kCodes)
    for (const Geometry& g : kGeometries) {
      if (g.odd && (is_yuv(from) || is_yuv(to))) continue;
      for (uint32_t rotation : kRotations)
        for (uint32_t blend : kBlends) {
          std::vector<uint8_t> src(g.image_w * g.image_h * 4), dst(g.image_w * g.image_h * 4);
          fill(src, static_cast<uint32_t>(from * 131 + to));
          fill(dst, static_cast<uint32_t>(to * 977 + rotation + blend));
          tqa_info s = record(src, g, true, from), d = record(dst, g, false, to);
          s.rotation = rotation;
          s.blend = blend;
          EXPECT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0) << from << " -> " << to;
          hash = fold(hash, dst);
        }
    }
  return hash;
}

TEST(TqaEngineResults, EveryFormatPairSizeTurnAndBlendAsFirstChecked) {
  static const uint64_t kDigests[2][14] = {
      {0x61188db4afeeb5cull, 0xa4b60c016956e1cfull, 0x5f38c8fa3d191927ull, 0xff03251d754fbd84ull,
       0x2f8941548e3f78cfull, 0xc983f0fe6c9a2eaeull, 0x2853e043c12b68f9ull, 0xa1d51c64d3c88623ull,
       0xacb04e2e8a614d7full, 0xb3b69e90e6b21c9aull, 0xee2e0d62d5e8d21dull, 0xc848b0c2857c68b2ull,
       0x93b6a67717ade73eull, 0x19f4d4d9e120fd13ull},
      {0x4c034ecb3ae94137ull, 0xb790f87a94a3ba0eull, 0xc5ced56d2fa01939ull, 0xc3eaf2c5af34a427ull,
       0x4c02c80ba7e16aa6ull, 0xd51e71078abcb60full, 0xa3f7efbc573c3290ull, 0x269abefd7a14f69bull,
       0xe44d123d8214d3f9ull, 0xe54cb00522543dbaull, 0x4efd6dc6d2a82e6eull, 0xb56e363727466a5bull,
       0x55c815e5cee7b734ull, 0x981dd911146f172cull},
  };
  for (int generation : {1, 2})
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(digest(generation, kCodes[i]), kDigests[generation - 1][i])
          << "generation " << generation << ", from format " << kCodes[i] << std::hex << ": 0x"
          << digest(generation, kCodes[i]);
}

// The scaler sums in 16 bits: for every filter it makes (reductions and
// enlargements of luma and chroma on both generations), the lift keeps the
// most negative sum of a pixel at or above zero and the largest sum below
// 2^16.
TEST(TqaEngineResults, FilterSumsFitSixteenBits) {
  for (int generation : {1, 2})
    for (bool chroma : {false, true})
      for (int in = 1; in <= 64; ++in)
        for (int out : {1, 2, 3, in / 2 + 1, in + 1, 2 * in, 3 * in + 1, 130}) {
          tqa::Taps taps = tqa::make_taps(in, out, generation, chroma);
          tqa::Sums16 f = tqa::sums16(taps);
          const long lift = static_cast<long>(f.lift) << f.shift;
          for (size_t o = 0; o < taps.coef.size(); o += taps.count) {
            long positive = 0, negative = 0;
            for (int t = 0; t < taps.count; ++t)
              (taps.coef[o + t] > 0 ? positive : negative) += std::abs(taps.coef[o + t]);
            ASSERT_LE(negative * 255, lift) << in << " -> " << out;
            ASSERT_LE(positive * 255 + (1L << (f.shift - 1)) + lift, 65535) << in << " -> " << out;
          }
        }
}

}  // namespace
