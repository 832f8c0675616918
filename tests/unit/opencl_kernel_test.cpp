// The OpenCL test's kernel, built and run by the host's OpenCL on a picture
// whose bytes all differ from their neighbours' in both directions, against
// the resampling described for it, computed here on the CPU.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "opencl/cl_api.h"
#include "opencl/cl_kernel.h"
#include "opencl/cl_test_data.h"

// The host's OpenCL (PoCL and the LLVM it compiles with) keeps allocations
// until the process exits.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOpenCL\nleak:libpocl\nleak:libLLVM\n";
}

namespace {

using namespace cl_data;

constexpr uint8_t kPreset = 50;
// Work items past the kernel's last row (1517), which must do nothing.
constexpr size_t kWorkItems = 1600;

uint8_t source_byte(int x, int y) { return static_cast<uint8_t>(3 * x + 11 * y); }

// Output row y as described: the band's first column to its last, each
// byte the bilinear mix of the corners taken from the 16-bit words holding
// the sample, plus 0x11.
void reference_row(const std::vector<uint8_t>& in, const TestTables& t, int y,
                   std::vector<uint8_t>* out) {
  const int stride = static_cast<int>(t.centres[0]);
  int band = 0;
  for (int i = 0; i < kBands; ++i) {
    if (t.bands[i][3] > y) {
      band = i;
      break;
    }
  }
  const float* c = &t.centres[4 + 3 * band];
  float fx = (t.bands[band][0] - c[0]) * c[2] + t.centres[2];
  const float fy = (y - c[1]) * c[2] + t.centres[3];
  const int row = static_cast<int>(fy);
  const float wy = fy - row;
  for (int x = t.bands[band][0]; x < t.bands[band][1]; ++x, fx += c[2]) {
    const int nnx = static_cast<int>(fx);
    const float wx = fx - nnx;
    const size_t top = 2 * static_cast<size_t>((nnx + row * stride) / 2);
    const size_t bottom = 2 * static_cast<size_t>((nnx + (row + 1) * stride) / 2);
    const float mix = (1 - wx) * (1 - wy) * in[top] + wx * (1 - wy) * in[top + 1] +
                      (1 - wx) * wy * in[bottom] + wx * wy * in[bottom + 1];
    (*out)[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(static_cast<int>(mix) + 0x11);
  }
}

TEST(OpenClKernel, ResamplesEveryBandAsDescribed) {
  char cache[] = "/tmp/zym-pocl-XXXXXX";
  ASSERT_NE(mkdtemp(cache), nullptr);
  setenv("POCL_CACHE_DIR", cache, 1);

  cl_platform_id platform = nullptr;
  cl_device_id device = nullptr;
  const cl_int found = clGetPlatformIDs(1, &platform, nullptr);
  // The ICD loader finds no implementation: the ARM builds have none here
  // (Debian's armhf and arm64 PoCL do not install beside this machine's
  // compilers).
  if (found == CL_PLATFORM_NOT_FOUND_KHR) GTEST_SKIP() << "no OpenCL implementation on this host";
  ASSERT_EQ(found, CL_SUCCESS);
  ASSERT_EQ(clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &device, nullptr), CL_SUCCESS);
  cl_int err = CL_SUCCESS;
  cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
  ASSERT_EQ(err, CL_SUCCESS);
  cl_command_queue queue = clCreateCommandQueue(context, device, 0, &err);
  const char* source = kernesouce;
  cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &err);
  if (clBuildProgram(program, 1, &device, nullptr, nullptr, nullptr) != CL_SUCCESS) {
    char log[4096] = {};
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, sizeof log - 1, log, nullptr);
    FAIL() << log;
  }

  std::vector<uint8_t> input(kInputBytes);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) input[static_cast<size_t>(y) * kWidth + x] = source_byte(x, y);
  TestTables tables = test_tables();
  std::vector<uint8_t> output(kOutputBytes, kPreset);
  const cl_mem_flags copy = CL_MEM_COPY_HOST_PTR;
  cl_mem buffers[4] = {
      clCreateBuffer(context, CL_MEM_READ_ONLY | copy, kInputBytes, input.data(), &err),
      clCreateBuffer(context, CL_MEM_READ_WRITE | copy, kOutputBytes, output.data(), &err),
      clCreateBuffer(context, CL_MEM_READ_ONLY | copy, sizeof tables.bands, tables.bands, &err),
      clCreateBuffer(context, CL_MEM_READ_ONLY | copy, sizeof tables.centres, tables.centres, &err),
  };
  cl_kernel kernel = clCreateKernel(program, "helloworld", &err);
  ASSERT_EQ(err, CL_SUCCESS);
  for (cl_uint i = 0; i < 4; ++i) clSetKernelArg(kernel, i, sizeof(cl_mem), &buffers[i]);
  ASSERT_EQ(clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &kWorkItems, nullptr, 0, nullptr,
                                   nullptr),
            CL_SUCCESS);
  ASSERT_EQ(clEnqueueReadBuffer(queue, buffers[1], CL_TRUE, 0, kOutputBytes, output.data(), 0,
                                nullptr, nullptr),
            CL_SUCCESS);

  std::vector<uint8_t> expected(kOutputBytes, kPreset);
  for (int y = 0; y < 1518; ++y) reference_row(input, tables, y, &expected);
  // Sums in another order may round a sample across a whole number, and a
  // position across a word boundary where the picture wraps.
  size_t off = 0, farOff = 0;
  for (size_t i = 0; i < kOutputBytes; ++i) {
    const int diff = std::abs(output[i] - expected[i]);
    if (diff > 0) ++off;
    if (diff > 1) ++farOff;
    if (expected[i] == kPreset && diff != 0 &&
        (i % kWidth < 103 || i % kWidth >= 537 || i / kWidth >= 1518)) {
      ADD_FAILURE() << "byte " << i << " (row " << i / kWidth << ") written";
      break;
    }
  }
  EXPECT_LT(farOff, kOutputBytes / 1000) << off << " bytes differ";

  for (cl_mem buffer : buffers) clReleaseMemObject(buffer);
  clReleaseKernel(kernel);
  clReleaseProgram(program);
  clReleaseCommandQueue(queue);
  clReleaseContext(context);
  std::string rm = std::string("rm -rf ") + cache;
  EXPECT_EQ(std::system(rm.c_str()), 0);
}

}  // namespace
