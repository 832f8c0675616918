#include "scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tqa {

namespace {

// Keys' cubic convolution kernel with a = -0.75.
double keys(double x) {
  const double a = -0.75;
  x = std::fabs(x);
  if (x <= 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
  if (x < 2.0) return ((a * x - 5.0 * a) * x + 8.0 * a) * x - 4.0 * a;
  return 0.0;
}

// floor(num / den) for den > 0.
long floor_div(long num, long den) { return num >= 0 ? num / den : -((-num + den - 1) / den); }

int clamp_index(long i, int size) { return static_cast<int>(std::min<long>(std::max<long>(i, 0), size - 1)); }

void bilinear(Taps& taps, int in, int out) {
  taps.count = 2;
  taps.shift = 8;
  // p = (o + 0.5) * in / out - 0.5 = ((2o + 1) * in - out) / (2 * out)
  long den = 2L * out;
  for (int o = 0; o < out; ++o) {
    long num = (2L * o + 1) * in - out;
    long base = floor_div(num, den);
    long frac = num - base * den;
    long weight = (frac * 512 + den) / (2 * den);  // round(frac * 256)
    if (weight == 256) {
      ++base;
      weight = 0;
    }
    taps.index.push_back(clamp_index(base, in));
    taps.index.push_back(clamp_index(base + 1, in));
    taps.coef.push_back(static_cast<int>(256 - weight));
    taps.coef.push_back(static_cast<int>(weight));
  }
}

// Cubic enlargement. On a chroma axis the positions are luma positions
// (twice the chroma ones), each chroma sample stands for two luma ones and
// only the even outputs are kept.
void cubic(Taps& taps, int in, int out, int generation, bool chroma) {
  const bool second = generation >= 2;
  const int phases = second ? 64 : 8;
  const int unit = second ? 128 : 64;
  taps.count = 4;
  taps.shift = second ? 7 : 6;
  int scale = chroma ? 2 : 1;
  long luma_in = static_cast<long>(in) * scale;
  long luma_out = static_cast<long>(out) * scale;
  int table[64][4];
  for (int p = 0; p < phases; ++p) cubic_coefficients(p, phases, unit, table[p]);
  for (int k = 0; k < out; ++k) {
    long o = static_cast<long>(k) * scale;
    long num, den;
    if (second) {  // end-aligned: p = o * (in - 1) / (out - 1)
      num = o * (luma_in - 1);
      den = std::max<long>(luma_out - 1, 1);
    } else {  // centre-aligned: p = (o + 0.5) * in / out - 0.5
      num = (2 * o + 1) * luma_in - luma_out;
      den = 2 * luma_out;
    }
    long base = floor_div(num, den);
    long phase = (num - base * den) * phases / den;
    for (int t = 0; t < 4; ++t) {
      taps.index.push_back(clamp_index(base - 1 + t, static_cast<int>(luma_in)) / scale);
      taps.coef.push_back(table[phase][t]);
    }
  }
}

template <int N>
void vertical(const Plane& in, Plane& out, const Taps& taps) {
  const size_t bytes = in.row_bytes();
  const int half = 1 << (taps.shift - 1);
  std::vector<int> acc(bytes);
  for (int r = 0; r < out.height; ++r) {
    const int* index = &taps.index[r * N];
    const int* coef = &taps.coef[r * N];
    std::fill(acc.begin(), acc.end(), half);
    for (int t = 0; t < N; ++t) {
      const uint8_t* row = in.row(index[t]);
      const int c = coef[t];
      for (size_t i = 0; i < bytes; ++i) acc[i] += c * row[i];
    }
    uint8_t* dst = out.row(r);
    for (size_t i = 0; i < bytes; ++i) dst[i] = static_cast<uint8_t>(std::clamp(acc[i] >> taps.shift, 0, 255));
  }
}

template <int N, int C>
void horizontal(const Plane& in, Plane& out, const Taps& taps) {
  const int half = 1 << (taps.shift - 1);
  for (int r = 0; r < out.height; ++r) {
    const uint8_t* src = in.row(r);
    uint8_t* dst = out.row(r);
    for (int x = 0; x < out.width; ++x) {
      const int* index = &taps.index[x * N];
      const int* coef = &taps.coef[x * N];
      // All components of a tap at once, so the components go side by side.
      int acc[C];
      for (int c = 0; c < C; ++c) acc[c] = half;
      for (int t = 0; t < N; ++t) {
        const uint8_t* px = src + index[t] * C;
        for (int c = 0; c < C; ++c) acc[c] += coef[t] * px[c];
      }
      for (int c = 0; c < C; ++c) dst[x * C + c] = static_cast<uint8_t>(std::clamp(acc[c] >> taps.shift, 0, 255));
    }
  }
}

template <int C>
void horizontal_taps(const Plane& in, Plane& out, const Taps& taps) {
  if (taps.count == 2)
    horizontal<2, C>(in, out, taps);
  else
    horizontal<4, C>(in, out, taps);
}

}  // namespace

void cubic_coefficients(int phase, int phases, int unit, int coef[4]) {
  double t = static_cast<double>(phase) / phases;
  const double distance[4] = {t + 1.0, t, 1.0 - t, 2.0 - t};
  int sum = 0;
  int largest = 0;
  for (int i = 0; i < 4; ++i) {
    coef[i] = static_cast<int>(std::floor(keys(distance[i]) * unit + 0.5));
    sum += coef[i];
    if (coef[i] > coef[largest]) largest = i;
  }
  coef[largest] += unit - sum;
}

Taps make_taps(int in, int out, int generation, bool chroma) {
  Taps taps;
  if (out > in)
    cubic(taps, in, out, generation, chroma);
  else
    bilinear(taps, in, out);
  return taps;
}

Plane scale(const Plane& in, int out_w, int out_h, int generation, HalfAxes half) {
  const Plane* rows = &in;
  Plane tall;
  if (out_h != in.height) {
    Taps taps = make_taps(in.height, out_h, generation, half.height);
    tall = Plane(in.width, out_h, in.comp);
    if (taps.count == 2)
      vertical<2>(in, tall, taps);
    else
      vertical<4>(in, tall, taps);
    rows = &tall;
  }
  if (out_w == in.width) return rows == &in ? in : tall;
  Taps taps = make_taps(in.width, out_w, generation, half.width);
  Plane wide(out_w, out_h, in.comp);
  switch (in.comp) {
    case 1: horizontal_taps<1>(*rows, wide, taps); break;
    case 2: horizontal_taps<2>(*rows, wide, taps); break;
    default: horizontal_taps<4>(*rows, wide, taps); break;
  }
  return wide;
}

Plane nearest(Plane in, int out_w, int out_h) {
  if (in.width == out_w && in.height == out_h) return in;
  Plane out(out_w, out_h, in.comp);
  const size_t comp = in.comp;
  for (int r = 0; r < out_h; ++r) {
    const uint8_t* src = in.row(static_cast<int>(static_cast<long>(r) * in.height / out_h));
    uint8_t* dst = out.row(r);
    for (int x = 0; x < out_w; ++x)
      std::memcpy(dst + x * comp, src + static_cast<long>(x) * in.width / out_w * comp, comp);
  }
  return out;
}

}  // namespace tqa
