// What the GPU tests' display shows, read by the build's xshot.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

struct Rgb {
  int r, g, b;
};

// Colours of screen points ("X,Y") read by the build's xshot; none when the
// screen cannot be read. With `until` ("X,Y=R,G,B") the screen is read once
// that point shows that colour (none when it does not within ten seconds).
inline std::vector<Rgb> capture(const std::vector<std::string>& points,
                                const std::string& until = "") {
  std::vector<std::string> argv = {std::string(ZYM_BUILD_DIR) + "/xshot"};
  if (!until.empty()) argv.insert(argv.end(), {"-w", until});
  argv.push_back("-");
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
