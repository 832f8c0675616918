/*
 * Reads one output byte and turns it into the test's last line; a byte outside 118..128 is printed
 * in hex in the fail line.
 */
#include "opencl/cl_verdict.h"

#include <cstdio>

namespace cl_data {

std::string verdict_line(const unsigned char* output) {
  const unsigned char verdict = output[kVerdictByte];
  if (verdict >= 118 && verdict <= 128) return "OpenCL test OK ! \n";
  char line[100];
  std::snprintf(line, sizeof line, "OpenCL test fail,output[110]=%x \n", verdict);
  return line;
}

}  // namespace cl_data
