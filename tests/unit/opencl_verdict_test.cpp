// The OpenCL test's verdict on its boundaries: output byte 110 (row 0,
// column 110) from 118 to 128 passes, whatever the other bytes hold.
#include <gtest/gtest.h>

#include <vector>

#include "opencl/cl_test_data.h"
#include "opencl/cl_verdict.h"

namespace {

TEST(OpenClVerdict, Byte110From118To128) {
  struct Case {
    unsigned char byte;
    unsigned char others;
    const char* line;
  } const kCases[] = {
      {118, 0, "OpenCL test OK ! \n"},
      {120, 50, "OpenCL test OK ! \n"},
      {128, 255, "OpenCL test OK ! \n"},
      {117, 120, "OpenCL test fail,output[110]=75 \n"},
      {129, 120, "OpenCL test fail,output[110]=81 \n"},
      {50, 120, "OpenCL test fail,output[110]=32 \n"},  // the preset: nothing written
  };
  for (const Case& c : kCases) {
    std::vector<unsigned char> output(cl_data::kOutputBytes, c.others);
    output[110] = c.byte;
    EXPECT_EQ(cl_data::verdict_line(output.data()), c.line) << int(c.byte);
  }
}

}  // namespace
