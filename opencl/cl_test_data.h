// The OpenCL test's data: a 640 x 480 source picture, an output picture of
// 2275 rows of the same width, and the tables the kernel reads.
#pragma once

#include "opencl/cl_api.h"

#include <cstddef>

namespace cl_data {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kOutputRows = 2275;
constexpr size_t kInputBytes = static_cast<size_t>(kWidth) * kHeight;
constexpr size_t kOutputBytes = static_cast<size_t>(kWidth) * kOutputRows;

// Seven bands of 325 output rows, each taking columns 103 to 536 from
// around the picture's centre at the same scale.
constexpr int kBands = 7;

struct TestTables {
  cl_int bands[kBands][4];           // x0, x1, y0, y1
  cl_float centres[4 + 3 * kBands];  // width, height, source centre x and y,
                                     // then per band centre x, y, inverse scale
};

TestTables test_tables();

}  // namespace cl_data
