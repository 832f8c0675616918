/*
 * Fills the kernel's tables: seven bands that together cover all 2275 output rows (7 x 325), each
 * sampling around its own centre.
 */
#include "opencl/cl_test_data.h"

namespace cl_data {

namespace {

constexpr int kBandRows = 325;
constexpr float kInverseScale = 1.4755791f;

}  // namespace

TestTables test_tables() {
  TestTables t{};
  t.centres[0] = kWidth;
  t.centres[1] = kHeight;
  t.centres[2] = kWidth / 2;
  t.centres[3] = kHeight / 2;
  for (int i = 0; i < kBands; ++i) {
    t.bands[i][0] = 103;
    t.bands[i][1] = 537;
    t.bands[i][2] = kBandRows * i;
    t.bands[i][3] = kBandRows * (i + 1);
    t.centres[4 + 3 * i] = kWidth / 2;
    // Band centre y is the middle of the band's rows: for i = 1, (325 + 650) / 2 = 487.5, halfway
    // between rows 325 and 650.
    t.centres[5 + 3 * i] = (kBandRows + 2 * kBandRows * i) / 2.0f;
    t.centres[6 + 3 * i] = kInverseScale;
  }
  return t;
}

}  // namespace cl_data
