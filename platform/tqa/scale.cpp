#include "scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lanes.h"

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

// (sum >> shift) - lift held to 0..255, as sixteen bytes.
TQA_ROW_HELPER void narrow(const U16x16& sum, int shift, int lift, uint8_t* out) {
  U8x16 b = clamp_bytes(reinterpret_cast<I16x16>(sum >> shift) - static_cast<int16_t>(lift));
  std::memcpy(out, &b, sizeof b);
}

TQA_ROW_HELPER uint8_t narrow(uint16_t sum, int shift, int lift) {
  int v = (sum >> shift) - lift;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

constexpr int kStep = 16;  // bytes of output a step of the vertical pass makes

// One output row from `taps` source rows of `bytes` bytes each.
TQA_WIDE_ROWS void vertical(const uint8_t* const* rows, const uint16_t* coef, int taps, const Sums16& f,
                            uint8_t* out, size_t bytes) {
  size_t i = 0;
  for (; i + kStep <= bytes; i += kStep) {
    U16x16 sum = U16x16{} + f.base;
    for (int t = 0; t < taps; ++t) {
      U16x16 row;
      widen<U16x16, U8x16>(rows[t] + i, row);
      sum += row * coef[t];
    }
    narrow(sum, f.shift, f.lift, out + i);
  }
  for (; i < bytes; ++i) {
    uint16_t sum = f.base;
    for (int t = 0; t < taps; ++t) sum = static_cast<uint16_t>(sum + rows[t][i] * coef[t]);
    out[i] = narrow(sum, f.shift, f.lift);
  }
}

// Sums of neighbouring output pixels put side by side.
TQA_ROW_HELPER U16x4 join(U16x2 a, U16x2 b) { return __builtin_shufflevector(a, b, 0, 1, 2, 3); }
TQA_ROW_HELPER U16x8 join(U16x4 a, U16x4 b) { return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7); }
TQA_ROW_HELPER void join(U16x8 a, U16x8 b, U16x16& out) {
  out = __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
TQA_ROW_HELPER void join(const U16x4 (&p)[4], U16x16& out) { join(join(p[0], p[1]), join(p[2], p[3]), out); }
TQA_ROW_HELPER void join(const U16x2 (&p)[8], U16x16& out) {
  join(join(join(p[0], p[1]), join(p[2], p[3])), join(join(p[4], p[5]), join(p[6], p[7])), out);
}

// Along the row, C bytes an element. Output pixel x takes the four source
// elements from start[x] times the coefficients lanes[x] (each repeated for
// the C bytes of an element): one multiply of the window, then the four
// elements' products added together. Taps that fall on the same element
// have their coefficients added into one lane, which gives the same sum.
template <int C, typename Window, typename WindowBytes, typename Half, typename Part>
TQA_ROW_HELPER void windows(const uint8_t* in, uint8_t* out, int width, const int* start, const uint16_t* lanes,
                    const Sums16& f) {
  constexpr int kPixels = kStep / C;  // output pixels a narrowing takes
  for (int x0 = 0; x0 < width; x0 += kPixels) {
    Part sums[kPixels];
    for (int p = 0; p < kPixels; ++p) {
      Window coef, w;
      std::memcpy(&coef, lanes + static_cast<size_t>(x0 + p) * 4 * C, sizeof coef);
      widen<Window, WindowBytes>(in + start[x0 + p] * C, w);
      w *= coef;
      Half halves[2];
      std::memcpy(halves, &w, sizeof w);
      Half h = halves[0] + halves[1];
      Part parts[2];
      std::memcpy(parts, &h, sizeof h);
      sums[p] = parts[0] + parts[1] + f.base;
    }
    U16x16 all;
    join(sums, all);
    narrow(all, f.shift, f.lift, out + static_cast<size_t>(x0) * C);
  }
}

TQA_WIDE_ROWS void horizontal_rgba(const uint8_t* in, uint8_t* out, int width, const int* start,
                                   const uint16_t* lanes, const Sums16& f) {
  windows<4, U16x16, U8x16, U16x8, U16x4>(in, out, width, start, lanes, f);
}

TQA_WIDE_ROWS void horizontal_pairs(const uint8_t* in, uint8_t* out, int width, const int* start,
                                    const uint16_t* lanes, const Sums16& f) {
  windows<2, U16x8, U8x8, U16x4, U16x2>(in, out, width, start, lanes, f);
}

TQA_WIDE_ROWS void horizontal_bytes(const uint8_t* in, uint8_t* out, int width, const int* start,
                                    const uint16_t* lanes, const Sums16& f) {
  for (int x = 0; x < width; ++x) {
    uint16_t sum = f.base;
    for (int k = 0; k < 4; ++k) sum = static_cast<uint16_t>(sum + in[start[x] + k] * lanes[4 * x + k]);
    out[x] = narrow(sum, f.shift, f.lift);
  }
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

Sums16 sums16(const Taps& taps) {
  Sums16 f;
  f.count = taps.count;
  f.shift = taps.shift;
  f.index = taps.index;
  int most_negative = 0;
  for (size_t o = 0; o < taps.coef.size(); o += taps.count) {
    int negative = 0;
    for (int t = 0; t < taps.count; ++t) negative -= std::min(taps.coef[o + t], 0);
    most_negative = std::max(most_negative, negative);
  }
  const int unit = 1 << taps.shift;
  f.lift = (most_negative * 255 + unit - 1) / unit;
  f.base = static_cast<uint16_t>(unit / 2 + f.lift * unit);
  for (int c : taps.coef) f.coef.push_back(static_cast<uint16_t>(c));
  return f;
}

RowScaler::RowScaler(const Plane& in, int out_w, int out_h, int generation, HalfAxes half)
    : in_(in), out_w_(out_w), vertical_(out_h != in.height), horizontal_(out_w != in.width) {
  const int comp = in.comp;
  if (vertical_) rows_ = sums16(make_taps(in.height, out_h, generation, half.height));
  if (!horizontal_) {
    tall_.resize(in.row_bytes());
    return;
  }
  Sums16 columns = sums16(make_taps(in.width, out_w, generation, half.width));
  columns_ = columns;
  // Whole narrowing steps: the pixels past the row repeat the last one.
  const int pixels = (out_w * comp + kStep - 1) / kStep * kStep / comp;
  for (int x = 0; x < pixels; ++x) {
    const int* index = &columns.index[std::min(x, out_w - 1) * columns.count];
    const uint16_t* coef = &columns.coef[std::min(x, out_w - 1) * columns.count];
    int first = *std::min_element(index, index + columns.count);
    uint16_t window[4] = {};
    for (int t = 0; t < columns.count; ++t) window[index[t] - first] = static_cast<uint16_t>(window[index[t] - first] + coef[t]);
    start_.push_back(first);
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < comp; ++c) lanes_.push_back(window[k]);
  }
  // The row the horizontal pass reads, with room for the last windows.
  tall_.resize((static_cast<size_t>(in.width) + 4) * comp);
  wide_.resize(static_cast<size_t>(pixels) * comp);
}

const uint8_t* RowScaler::row(int r) {
  if (vertical_) {
    const int n = rows_.count;
    const uint8_t* sources[4];
    for (int t = 0; t < n; ++t) sources[t] = in_.row(rows_.index[r * n + t]);
    vertical(sources, &rows_.coef[r * n], n, rows_, tall_.data(), in_.row_bytes());
  } else if (horizontal_) {
    std::memcpy(tall_.data(), in_.row(r), in_.row_bytes());
  } else {
    return in_.row(r);
  }
  if (!horizontal_) return tall_.data();
  const int pixels = static_cast<int>(start_.size());
  switch (in_.comp) {
    case 1: horizontal_bytes(tall_.data(), wide_.data(), pixels, start_.data(), lanes_.data(), columns_); break;
    case 2: horizontal_pairs(tall_.data(), wide_.data(), pixels, start_.data(), lanes_.data(), columns_); break;
    default: horizontal_rgba(tall_.data(), wide_.data(), pixels, start_.data(), lanes_.data(), columns_); break;
  }
  return wide_.data();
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
