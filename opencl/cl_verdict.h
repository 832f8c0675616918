// The OpenCL test's verdict on its output picture.
#pragma once

#include <cstddef>
#include <string>

namespace cl_data {

// The byte the verdict is taken on: row 0, column 110.
constexpr size_t kVerdictByte = 110;

// The line the test ends with: "OpenCL test OK ! " when output byte 110
// lies in 118..128, else the fail line with that byte.
std::string verdict_line(const unsigned char* output);

}  // namespace cl_data
