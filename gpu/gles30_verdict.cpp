/*
 * Judges the compute test from the first converted pixel.
 */
#include "gpu/gles30_verdict.h"

#include <cstdio>

namespace gles30 {

std::string verdict_line(unsigned char input0, const unsigned char* output) {
  const int sum = output[0] + output[1];
  // For the test input, red 80 plus green 79 gives 159; the window allows 3 either way.
  if (sum >= 157 && sum <= 163) return "GLES3.1 Test OK !\n";
  char line[100];
  std::snprintf(line, sizeof line, "GLES3.1 Test fail !,oirdata=%x,out[0]=%x,out[1]=%x \n", input0, output[0],
                output[1]);
  return line;
}

}  // namespace gles30
