// The GLES 3 compute test's verdict on its boundaries: red plus green of the
// first pixel from 157 to 163 passes. The rest of the picture (here the
// first pixel's blue and alpha and the next pixels) does not count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpu/gles30_verdict.h"

namespace {

TEST(Gles30Verdict, RedPlusGreenOfTheFirstPixelFrom157To163) {
  struct Case {
    unsigned char red, green;
    const char* line;
  } const kCases[] = {
      {78, 79, "GLES3.1 Test OK !\n"},  // 157
      {80, 79, "GLES3.1 Test OK !\n"},  // 159, what the conversion gives
      {82, 81, "GLES3.1 Test OK !\n"},  // 163
      {78, 78, "GLES3.1 Test fail !,oirdata=78,out[0]=4e,out[1]=4e \n"},  // 156
      {82, 82, "GLES3.1 Test fail !,oirdata=78,out[0]=52,out[1]=52 \n"},  // 164
      {0, 0, "GLES3.1 Test fail !,oirdata=78,out[0]=0,out[1]=0 \n"},      // nothing written
      {255, 255, "GLES3.1 Test fail !,oirdata=78,out[0]=ff,out[1]=ff \n"},
  };
  for (const Case& c : kCases) {
    std::vector<unsigned char> output(64, 80);
    output[0] = c.red;
    output[1] = c.green;
    EXPECT_EQ(gles30::verdict_line(120, output.data()), c.line) << int(c.red) << " + " << int(c.green);
  }
}

}  // namespace
