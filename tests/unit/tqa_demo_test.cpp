// The demo command language: keys, values, defaults and index tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tqa/demo.h"

namespace {

// A key is two letters followed by decimal digits. Case matters, so sw and SW, or dw and DW, set
// different fields. A key without digits, or letters that are no key, are skipped, as "xx" and the
// space are. A repeated key takes its last value. "0" and "" both leave every field zero.
TEST(TqaDemo, Grammar) {
  struct Case {
    const char* text;
    DemoParams expected;
  };
  DemoParams example{};
  example.sw = 1280;
  example.sh = 720;
  example.dw = 1280;
  example.dh = 720;
  example.rt = 2;
  DemoParams skipped{};
  skipped.sw = 640;
  skipped.sh = 480;
  DemoParams sf13{};
  sf13.sf = 13;
  DemoParams bd1{};
  bd1.bd = 1;
  DemoParams dw1920{};
  dw1920.DW = 1920;
  DemoParams later{};
  later.sw = 2;
  later.SW = 7;
  const Case kCases[] = {
      {"0", DemoParams{}},
      {"", DemoParams{}},
      {"sw1280sh720sf0dw1280dh720df0rt2sx0sy0dx0dy0", example},
      {"sw640xx sh480", skipped},
      {"sf", DemoParams{}},
      {"sf13", sf13},
      {"bd1", bd1},
      {"DW1920", dw1920},
      {"sw1SW7sw2", later},
      {"s", DemoParams{}},
      {"sw999999999x", [] {
         DemoParams p{};
         p.sw = 999999999;
         return p;
       }()},
  };
  for (const Case& c : kCases) {
    // p starts uninitialised, so a match with the zero-initialised expectation shows that
    // parse_demo writes every field, defaults included.
    DemoParams p;
    ASSERT_TRUE(parse_demo(c.text, &p)) << c.text;
    EXPECT_EQ(std::memcmp(&p, &c.expected, sizeof p), 0) << c.text;
  }
}

// Nine digits are accepted (999999999 above), but ten make the whole parse fail and print the key
// and the value.
TEST(TqaDemo, RefusesValuesOfTenDigits) {
  DemoParams p;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(parse_demo("sw1280dh1234567890", &p));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "demo value of dh has more than 9 digits: 1234567890\n");
}

// Demo indices 0 to 12 map to format codes, and any other index (13, 99) gives 1. Rotation indices
// 0 to 5 map to rotation codes, and 6 gives 0. Blend indices 1 and 2 give the two fixed blend
// words, and any other value is returned unchanged.
TEST(TqaDemo, IndexTables) {
  static const int kFormats[][2] = {{0, 1},  {1, 2},  {2, 5},   {3, 3},   {4, 4},  {5, 22}, {6, 17},
                                    {7, 11}, {8, 15}, {9, 8},   {10, 12}, {11, 9}, {12, 13}, {13, 1}, {99, 1}};
  for (const auto& f : kFormats) EXPECT_EQ(demo_format(f[0]), f[1]) << f[0];
  static const int kRotations[][2] = {{0, 0}, {1, 4}, {2, 3}, {3, 7}, {4, 1}, {5, 2}, {6, 0}};
  for (const auto& r : kRotations) EXPECT_EQ(demo_rotation(r[0]), r[1]) << r[0];
  EXPECT_EQ(demo_blend(0), 0u);
  EXPECT_EQ(demo_blend(1), 0xFF0105u);
  EXPECT_EQ(demo_blend(2), 0xFF0405u);
  EXPECT_EQ(demo_blend(7), 7u);
}

}  // namespace
