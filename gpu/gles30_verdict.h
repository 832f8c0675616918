// The GLES 3 compute test's verdict on the first pixel read back.
#pragma once

#include <string>

namespace gles30 {

// The line the test ends with: "GLES3.1 Test OK !" when the first pixel's
// red plus green (output bytes 0 and 1) lies in 157..163, else the fail
// line with the first input byte and those two.
std::string verdict_line(unsigned char input0, const unsigned char* output);

}  // namespace gles30
