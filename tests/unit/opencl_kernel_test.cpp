// The OpenCL test's kernel, built and run by the host's OpenCL on a picture
// whose bytes all differ from their neighbours' in both directions, against
// the same resampling computed here on the CPU, byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harness/host_drivers.h"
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

// a * b + c rounded once (fused, as a compiler contracting the kernel's
// expressions computes it) or twice.
float mad(float a, float b, float c, bool fused) {
  if (fused) return std::fma(a, b, c);
  volatile float product = a * b;  // rounded here, never contracted
  return product + c;
}

// Output row y as the kernel computes it: the band's first column to its
// last, each byte the corners (the bytes of the 16-bit words holding the
// sample) mixed across and then down, truncated, plus 0x11.
void reference_row(const std::vector<uint8_t>& in, const TestTables& t, int y, bool fused,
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
  float fx = mad(t.bands[band][0] - c[0], c[2], t.centres[2], fused);
  const float fy = mad(y - c[1], c[2], t.centres[3], fused);
  const int row = static_cast<int>(fy);
  const float wy = fy - row;
  for (int x = t.bands[band][0]; x < t.bands[band][1]; ++x, fx += c[2]) {
    const int nnx = static_cast<int>(fx);
    const float wx = fx - nnx;
    const size_t top = 2 * static_cast<size_t>((nnx + row * stride) / 2);
    const size_t bottom = 2 * static_cast<size_t>((nnx + (row + 1) * stride) / 2);
    const float upper = mad(in[top + 1] - static_cast<float>(in[top]), wx, in[top], fused);
    const float lower = mad(in[bottom + 1] - static_cast<float>(in[bottom]), wx, in[bottom], fused);
    const float mix = mad(lower - upper, wy, upper, fused);
    (*out)[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(static_cast<int>(mix) + 0x11);
  }
}

// How many bytes differ, and the first of them.
std::string differences(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  size_t count = 0, first = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i] && count++ == 0) first = i;
  }
  if (count == 0) return "none differ";
  return std::to_string(count) + " bytes differ, the first at row " + std::to_string(first / kWidth) +
         ", column " + std::to_string(first % kWidth) + ": " + std::to_string(got[first]) + " for " +
         std::to_string(want[first]);
}

TEST(OpenClKernel, ResamplesEveryBandAsTheKernelComputes) {
  ZYM_SKIP_IF_MISSING(vb::missing_opencl_driver());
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

  // Every row the kernel writes (0 to 1517, the last ones included) byte
  // for byte, and nothing beside the bands or below them. A compiler may
  // contract the kernel's multiply-adds or not: the picture is the one or
  // the other.
  std::vector<uint8_t> plain(kOutputBytes, kPreset), fused(kOutputBytes, kPreset);
  for (int y = 0; y < 1518; ++y) {
    reference_row(input, tables, y, false, &plain);
    reference_row(input, tables, y, true, &fused);
  }
  EXPECT_TRUE(output == plain || output == fused)
      << "rounded twice: " << differences(output, plain) << "; fused: " << differences(output, fused);

  for (cl_mem buffer : buffers) clReleaseMemObject(buffer);
  clReleaseKernel(kernel);
  clReleaseProgram(program);
  clReleaseCommandQueue(queue);
  clReleaseContext(context);
  std::string rm = std::string("rm -rf ") + cache;
  EXPECT_EQ(std::system(rm.c_str()), 0);
}

}  // namespace
