// -gpu gles30: an OpenGL ES 3.1 compute shader converts a uniform YUV
// picture of 320 x 240 to RGBA into an integer image, off screen on a 1 x 1
// pixel buffer; the first pixel read back is the verdict.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_tests.h"
#include "gpu/gles30_compute.h"
#include "gpu/gles30_verdict.h"

using namespace gles30;

namespace {

// Y, U and V of every pixel; each converts to red 80, green 79, blue 105.
constexpr unsigned char kInputLevel = 120;

}  // namespace

int Gles30Test(int, char**) {
  unsigned char* input = static_cast<unsigned char*>(std::malloc(kImageBytes));
  unsigned char* output = static_cast<unsigned char*>(std::malloc(kImageBytes));
  if (input == nullptr || output == nullptr) {
    std::printf("GLES3.1 Test fail !,out of memory\n");
    std::free(input);
    std::free(output);
    return 0;
  }
  // A failed set-up shows as the program's failure below.
  initEgl(kWidth, kHeight);
  if (initProgram() == -1) {
    std::free(input);
    std::free(output);
    return 0;
  }
  std::memset(output, 0, kImageBytes);
  initVBO();
  std::memset(input, kInputLevel, kPlaneBytes * 3);
  performCompute(input, input + kPlaneBytes, input + 2 * kPlaneBytes);
  readBack(output);

  std::fputs(verdict_line(input[0], output).c_str(), stdout);
  std::free(input);
  std::free(output);
  return 0;
}
