// The software accelerator: geometry, layouts, filters and the failures it
// reports, checked against independent computations on small images.
#include <gtest/gtest.h>

#include <VelnorTqa.h>
#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/tqa/scale.h"

namespace {

// A record of a whole image in memory: rectangle at (0, 0) of the image
// size, strides of the image, flag 1.
tqa_info record(void* address, int width, int height, int format) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  tqa_set_address(&info, address);
  info.rect.width = width;
  info.rect.height = height;
  info.rect.width_stride = width;
  info.rect.height_stride = height;
  info.rect.format = format;
  info.flag = 1;
  return info;
}

// A W x H rgba8888 image whose every pixel is distinct.
std::vector<uint32_t> numbered(int width, int height) {
  std::vector<uint32_t> pixels(width * height);
  for (int i = 0; i < width * height; ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  return pixels;
}

TEST(TqaEngine, RotationsAndMirrors) {
  const int W = 5, H = 3;
  std::vector<uint32_t> src = numbered(W, H);
  struct Case {
    int code;
    bool swap;
    int (*sx)(int x, int y);
    int (*sy)(int x, int y);
  };
  static const Case kCases[] = {
      {TQA_ROT180, false, [](int x, int) { return W - 1 - x; }, [](int, int y) { return H - 1 - y; }},
      {TQA_FLIP_H, false, [](int x, int) { return W - 1 - x; }, [](int, int y) { return y; }},
      {TQA_FLIP_V, false, [](int x, int) { return x; }, [](int, int y) { return H - 1 - y; }},
      {TQA_ROT90, true, [](int, int y) { return y; }, [](int x, int) { return H - 1 - x; }},
      {TQA_ROT270, true, [](int, int y) { return W - 1 - y; }, [](int x, int) { return x; }},
  };
  android::VelnorTqa tqa(1);
  for (const Case& c : kCases) {
    int dw = c.swap ? H : W, dh = c.swap ? W : H;
    std::vector<uint32_t> dst(dw * dh);
    tqa_info s = record(src.data(), W, H, 1), d = record(dst.data(), dw, dh, 1);
    s.rotation = c.code;
    ASSERT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0) << c.code;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) EXPECT_EQ(dst[y * dw + x], src[c.sy(x, y) * W + c.sx(x, y)]) << c.code;
  }
}

TEST(TqaEngine, RectanglesInsideStrides) {
  std::vector<uint32_t> src = numbered(8, 6);
  std::vector<uint32_t> dst(10 * 7, 0);
  tqa_info s = record(src.data(), 8, 6, 1), d = record(dst.data(), 10, 7, 1);
  s.rect = {2, 1, 3, 4, 8, 6, 1};
  d.rect = {6, 3, 3, 4, 10, 7, 1};
  android::VelnorTqa tqa(2);
  ASSERT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 6 && x < 9 && y >= 3 && y < 7;
      EXPECT_EQ(dst[y * 10 + x], inside ? src[(y - 3 + 1) * 8 + (x - 6 + 2)] : 0u) << x << "," << y;
    }
}

// Every YUV layout stores the same picture: RGB -> layout -> nv21 equals
// RGB -> nv21, and nv21 -> rgb888 gives the full-range BT.601 colours.
TEST(TqaEngine, YuvLayoutsAgree) {
  const int W = 8, H = 4;
  std::vector<uint8_t> rgb(W * H * 3);
  for (int i = 0; i < W * H; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(i * 37);
    rgb[3 * i + 1] = static_cast<uint8_t>(200 - i * 5);
    rgb[3 * i + 2] = static_cast<uint8_t>(i * 11 + 3);
  }
  android::VelnorTqa tqa(1);
  std::vector<uint8_t> direct(W * H * 2);
  tqa_info s = record(rgb.data(), W, H, 3), d = record(direct.data(), W, H, 17);
  ASSERT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0);
  for (int code : {8, 9, 11, 12, 13, 15, 21, 22}) {
    std::vector<uint8_t> middle(W * H * 2, 0), back(W * H * 2, 0);
    tqa_info a = record(rgb.data(), W, H, 3), b = record(middle.data(), W, H, code);
    ASSERT_EQ(tqa.VnTqaBlit(&a, &b, nullptr), 0) << code;
    tqa_info c = record(middle.data(), W, H, code), e = record(back.data(), W, H, 17);
    ASSERT_EQ(tqa.VnTqaBlit(&c, &e, nullptr), 0) << code;
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + W * H * 3 / 2),
              std::vector<uint8_t>(direct.begin(), direct.begin() + W * H * 3 / 2))
        << code;
  }
  // nv21 -> rgb888 by the formulas, chroma of each 2 x 2 block.
  std::vector<uint8_t> out(W * H * 3);
  tqa_info y = record(direct.data(), W, H, 17), o = record(out.data(), W, H, 3);
  ASSERT_EQ(tqa.VnTqaBlit(&y, &o, nullptr), 0);
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) {
      int luma = 256 * direct[r * W + x];
      int e = direct[W * H + (r / 2) * W + (x / 2) * 2] - 128;
      int dd = direct[W * H + (r / 2) * W + (x / 2) * 2 + 1] - 128;
      const uint8_t* px = &out[(r * W + x) * 3];
      EXPECT_EQ(px[0], clamp((luma + 359 * e) >> 8));
      EXPECT_EQ(px[1], clamp((luma - 88 * dd - 183 * e) >> 8));
      EXPECT_EQ(px[2], clamp((luma + 454 * dd) >> 8));
    }
}

// Blits src (W x H, format from) to a new W x dh image of format to on an
// accelerator of the given generation.
std::vector<uint8_t> blit_to(int generation, std::vector<uint8_t> src, int W, int H, int from, int dh, int to,
                             int rotation = 0) {
  std::vector<uint8_t> dst(W * dh * 4, 0xEE);
  android::VelnorTqa tqa(generation);
  tqa_info s = record(src.data(), W, H, from), d = record(dst.data(), W, dh, to);
  s.rotation = rotation;
  EXPECT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0);
  return dst;
}

std::vector<uint8_t> head(const std::vector<uint8_t>& bytes, size_t count) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + count);
}

// 4:2:2 images carry a (V, U) row for every luma row, through reading,
// writing, conversion, mirroring and rotation.
TEST(TqaEngine, FullHeightChromaKept) {
  // nv16 2 x 2: luma, chroma row 0 (U V), chroma row 1 (U V).
  const std::vector<uint8_t> nv16 = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40, 0xC8};
  struct Case {
    const char* what;
    int to;
    int rotation;
    std::vector<uint8_t> bytes;
  };
  const Case kCases[] = {
      {"nv16 -> rgba8888", 1, 0,
       {0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80, 0xFF, 0xE4, 0x62, 0x0E, 0xFF, 0xE4, 0x62, 0x0E, 0xFF}},
      {"nv16 -> nv61", 12, 0, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xC8, 0x40}},
      {"nv16 flipped top to bottom", 8, TQA_FLIP_V, {0x80, 0x80, 0x80, 0x80, 0x40, 0xC8, 0x80, 0x80}},
      {"nv16 turned 180 degrees", 8, TQA_ROT180, {0x80, 0x80, 0x80, 0x80, 0x40, 0xC8, 0x80, 0x80}},
  };
  for (int generation : {1, 2})
    for (const Case& c : kCases)
      EXPECT_EQ(head(blit_to(generation, nv16, 2, 2, 8, 2, c.to, c.rotation), c.bytes.size()), c.bytes)
          << c.what << ", generation " << generation;

  // Every 4:2:2 layout holds the chroma of each row: RGB -> layout -> nv16
  // equals RGB -> nv16, whose odd rows carry their own colours.
  const int W = 4, H = 4;
  std::vector<uint8_t> rgb(W * H * 3);
  for (int i = 0; i < W * H; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(i * 41);
    rgb[3 * i + 1] = static_cast<uint8_t>(230 - i * 13);
    rgb[3 * i + 2] = static_cast<uint8_t>(i * 7 + 20);
  }
  std::vector<uint8_t> direct = head(blit_to(1, rgb, W, H, 3, H, 8), W * H * 2);
  const uint8_t* odd = &rgb[W * 3];  // pixel (0, 1)
  EXPECT_EQ(direct[W * H + W], ((-38 * odd[0] - 74 * odd[1] + 112 * odd[2] + 128) >> 8) + 128);
  EXPECT_EQ(direct[W * H + W + 1], ((112 * odd[0] - 94 * odd[1] - 18 * odd[2] + 128) >> 8) + 128);
  for (int code : {9, 12, 13})
    EXPECT_EQ(head(blit_to(1, blit_to(1, rgb, W, H, 3, H, code), W, H, code, H, 8), W * H * 2), direct) << code;

  // 4:2:0 -> 4:2:2 gives each pixel the chroma it had: nv21 -> nv16 ->
  // rgb888 is nv21 -> rgb888.
  std::vector<uint8_t> nv21 = blit_to(1, rgb, W, H, 3, H, 17);
  EXPECT_EQ(head(blit_to(1, blit_to(1, nv21, W, H, 17, H, 8), W, H, 8, H, 3), W * H * 3),
            head(blit_to(1, nv21, W, H, 17, H, 3), W * H * 3));
}

// Scaling a 4:2:2 image resamples its chroma rows exactly as its luma rows:
// an image whose chroma bytes equal the luma of their row keeps that
// equality at every height, enlarged or reduced, on both generations.
TEST(TqaEngine, FullHeightChromaScalesWithLuma) {
  const int W = 4, H = 6;
  const uint8_t kRows[H] = {16, 200, 40, 235, 90, 120};
  std::vector<uint8_t> nv61(W * H * 2);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) nv61[y * W + x] = nv61[W * H + y * W + x] = kRows[y];
  for (int generation : {1, 2})
    for (int dh : {2, 4, 10, 16}) {
      std::vector<uint8_t> out = blit_to(generation, nv61, W, H, 12, dh, 12);
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < W; ++x)
          ASSERT_EQ(out[W * dh + y * W + x], out[y * W]) << "generation " << generation << ", height " << dh
                                                          << ", row " << y;
    }
}

TEST(TqaEngine, CubicCoefficientTables) {
  static const int kFirst[8][4] = {{0, 64, 0, 0},   {-5, 63, 7, -1},  {-7, 56, 17, -2}, {-7, 48, 27, -4},
                                   {-6, 38, 38, -6}, {-4, 27, 48, -7}, {-2, 17, 56, -7}, {-1, 7, 63, -5}};
  for (int p = 0; p < 8; ++p) {
    int coef[4];
    tqa::cubic_coefficients(p, 8, 64, coef);
    EXPECT_EQ(std::vector<int>(coef, coef + 4), std::vector<int>(kFirst[p], kFirst[p] + 4)) << p;
  }
  static const struct {
    int phase;
    int taps[4];
  } kSecond[] = {{0, {0, 128, 0, 0}},     {2, {-3, 128, 3, 0}},    {11, {-11, 120, 21, -2}},
                 {32, {-12, 76, 76, -12}}, {47, {-5, 36, 111, -14}}, {63, {0, 2, 127, -1}}};
  for (const auto& row : kSecond) {
    int coef[4];
    tqa::cubic_coefficients(row.phase, 64, 128, coef);
    EXPECT_EQ(std::vector<int>(coef, coef + 4), std::vector<int>(row.taps, row.taps + 4)) << row.phase;
  }
}

TEST(TqaEngine, Blends) {
  const uint32_t s = 0x4080F00F, d = 0x801FF82F;  // bytes R G B A little-endian
  struct Case {
    int generation;
    uint32_t word;
    uint32_t expected;
  };
  // Second generation source over: C = min(255, Cs + Cd * (256 - 0x40) >> 8).
  uint8_t sb[4], db[4], eb[4];
  std::memcpy(sb, &s, 4);
  std::memcpy(db, &d, 4);
  for (int c = 0; c < 3; ++c) {
    int v = sb[c] + ((db[c] * (256 - sb[3])) >> 8);
    eb[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
  eb[3] = sb[3];
  uint32_t over2;
  std::memcpy(&over2, eb, 4);
  static const uint32_t kAdd = 0x009FFF3E;  // min(255, Cs + Cd), alpha 0
  const Case kCases[] = {{2, 0xFF0105, over2}, {2, 0xFF0405, s}, {1, 0xFF0105, kAdd}, {1, 0xFF0405, d}};
  for (const Case& c : kCases) {
    uint32_t src = s, dst = d;
    android::VelnorTqa tqa(c.generation);
    tqa_info a = record(&src, 1, 1, 1), b = record(&dst, 1, 1, 1);
    a.blend = c.word;
    ASSERT_EQ(tqa.VnTqaBlit(&a, &b, nullptr), 0);
    EXPECT_EQ(dst, c.expected) << c.generation << " " << std::hex << c.word;
  }
}

TEST(TqaEngine, RefusedRecords) {
  std::vector<uint32_t> src(16 * 16), dst(16 * 16);
  struct Case {
    const char* what;
    void (*spoil)(tqa_info& s, tqa_info& d);
    int error;
  };
  static const Case kCases[] = {
      {"unsupported format", [](tqa_info& s, tqa_info&) { s.rect.format = 6; }, EINVAL},
      {"rectangle past the image", [](tqa_info&, tqa_info& d) { d.rect.x = 1; }, EINVAL},
      {"negative edge", [](tqa_info& s, tqa_info&) { s.rect.y = -2; }, EINVAL},
      {"empty rectangle", [](tqa_info& s, tqa_info&) { s.rect.width = 0; }, EINVAL},
      {"odd YUV rectangle",
       [](tqa_info& s, tqa_info& d) {
         s.rect.format = d.rect.format = 17;
         s.rect.width = 15;
       },
       EINVAL},
      {"unknown rotation", [](tqa_info& s, tqa_info&) { s.rotation = 5; }, EINVAL},
      {"unknown blend word", [](tqa_info& s, tqa_info&) { s.blend = 3; }, EINVAL},
      {"no memory", [](tqa_info& s, tqa_info&) { tqa_set_address(&s, nullptr); }, EINVAL},
      {"bad descriptor", [](tqa_info&, tqa_info& d) { d.fd = -1; }, EBADF},
      {"closed descriptor", [](tqa_info& s, tqa_info&) { s.fd = 1000; }, EBADF},
  };
  android::VelnorTqa tqa(1);
  for (const Case& c : kCases) {
    tqa_info s = record(src.data(), 16, 16, 1), d = record(dst.data(), 16, 16, 1);
    c.spoil(s, d);
    errno = 0;
    EXPECT_NE(tqa.VnTqaBlit(&s, &d, nullptr), 0) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
}

TEST(TqaEngine, BlitsByDescriptor) {
  const int W = 64, H = 32;
  size_t bytes = W * H * 4;
  int fd = memfd_create("tqa-test", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(bytes)), 0);
  std::vector<uint32_t> src = numbered(W, H);
  android::VelnorTqa tqa(2);
  tqa_info s = record(src.data(), W, H, 1), d = record(nullptr, W, H, 1);
  d.fd = fd;
  s.rotation = TQA_ROT180;
  ASSERT_EQ(tqa.VnTqaBlit(&s, &d, nullptr), 0);
  auto* mapped = static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0));
  ASSERT_NE(mapped, MAP_FAILED);
  EXPECT_EQ(mapped[0], src[W * H - 1]);
  EXPECT_EQ(mapped[W * H - 1], src[0]);
  munmap(mapped, bytes);
  // A descriptor too small for the image is refused.
  d.rect.height_stride = H + 1;
  d.rect.height = H + 1;
  s.rect.height = s.rect.height_stride = H + 1;
  EXPECT_NE(tqa.VnTqaBlit(&s, &d, nullptr), 0);
  close(fd);
}

}  // namespace
