// Colours of points of the X screen named by DISPLAY, read by the build's
// xshot.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

struct Rgb {
  int r, g, b;
};

// Points are "X,Y"; one colour per point, in order (none when the screen
// cannot be read).
inline std::vector<Rgb> capture(const std::vector<std::string>& points) {
  std::vector<std::string> argv = {std::string(ZYM_BUILD_DIR) + "/xshot", "-"};
  argv.insert(argv.end(), points.begin(), points.end());
  vb::Result shot = vb::runProgram(argv);
  std::vector<Rgb> colours;
  std::istringstream in(shot.out);
  std::string point;
  Rgb c;
  while (in >> point >> c.r >> c.g >> c.b) colours.push_back(c);
  return colours;
}

inline void expect_near(const Rgb& got, const Rgb& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 8) << what;
  EXPECT_NEAR(got.g, want.g, 8) << what;
  EXPECT_NEAR(got.b, want.b, 8) << what;
}
