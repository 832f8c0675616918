// The GPU tests' arithmetic and argument rules, without a display.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/egl_check.h"
#include "gpu/gpu_freq_scan.h"
#include "gpu/max_fps_rate.h"
#include "gpu/max_load_args.h"
#include "gpu/perf_verdict.h"
#include "gpu/wall_clock.h"
#include "gpu/yuv_texture.h"

namespace {

// The allowed time grows with the window area above 1920 x 1080 and is truncated: 10560 * 4096000
// / 2073600 = 20859.26 gives 20859.
TEST(GpuPerfVerdict, AllowedTimeByChipAndWindowSize) {
  struct Case {
    const char* platform;
    int width, height, allowed;
  };
  static const Case kCases[] = {
      {"vn4810", 1280, 720, 10560},      // below 1920 x 1080: scale stays 1
      {"vn4810", 2560, 1600, 20859},     // 4096000 / 2073600
      {"vn4830", 1920, 1080, 24200},
      {"vn4860c", 640, 480, 56320},
      {"vn4840", 640, 480, 56320},
      {"rk4850x", 640, 480, 21120},      // matched by the bare number
      {"vn487x", 1920, 1080, 0},         // no row: always too slow
      {"0", 1920, 1080, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(perf_allowed_ms(c.platform, c.width, c.height), c.allowed) << c.platform;
  }
  // The verdict passes when the time used is at most the allowed time: 10560 passes and 10561
  // fails; a chip with no row allows 0 ms, so even 1 ms fails.
  testing::internal::CaptureStdout();
  print_perf_verdict("vn4810", 10560, 1280, 720);
  print_perf_verdict("vn4810", 10561, 1280, 720);
  print_perf_verdict("unknown", 1, 640, 480);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The GPU performance is OK ,use time =10560 ms, refs time =10560 ms,[1280x720]\n"
            "The GPU performance is not OK ,use time =10561 ms, refs time =10560 ms,[1280x720]\n"
            "The GPU performance is not OK ,use time =1 ms, refs time =0 ms,[640x480]\n");
}

// argc counts the program name, so "-scan-freq" alone gives argc 4 and the default scan interval
// of 5 s; a following number replaces it, and 0 leaves both values at 0 with nothing printed.
TEST(GpuMaxLoadArgs, RunTimeAndScanIntervalForms) {
  struct Case {
    std::vector<std::string> words;  // after "zy-m -gpu max-load"
    int runtime, scantime;
    const char* printed;
  };
  static const Case kCases[] = {
      {{}, 0, 0, ""},
      {{"10"}, 10, 0, "argv=10,You set runtime= 10s\n"},
      {{"0"}, 0, 0, "argv=0,You set runtime= 0s\n"},
      {{"abc"}, 0, 0, "argv=abc,You set runtime= 0s\n"},
      {{"-scan-freq"}, 0, 5, "argv=-scan-freq,You set scantime=5s argc:4 \n"},
      {{"-scan-freq", "3"}, 0, 3, "argv=-scan-freq,You set scantime=3s argc:5 argvv[1]:3\n"},
      {{"-scan-freq", "0"}, 0, 0, ""},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> line = {"zy-m", "-gpu", "max-load"};
    line.insert(line.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    // std::string::data() returns a writable char* from C++17 on.
    for (std::string& word : line) argv.push_back(word.data());
    // Matches what readArguments hands on: the word after "max-load", or nullptr when there is
    // none.
    const char* word = line.size() > 3 ? argv[3] : nullptr;
    testing::internal::CaptureStdout();
    MaxLoadArgs args = parse_max_load_args(word, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(args.runtime, c.runtime) << c.printed;
    EXPECT_EQ(args.scantime, c.scantime) << c.printed;
  }
}

// Numbers are read one after another until the first word that is not a number ("100 abc 300"
// gives only 100), and values past the int range are held at INT_MAX.
TEST(GpuFreqList, ParsesTheKernelListWithinTheText) {
  struct Case {
    const char* text;
    std::vector<int> freqs;
  };
  static const Case kCases[] = {
      {"200000000 300000000 400000000\n", {200000000, 300000000, 400000000}},
      // No line feed after the last number: the scan must not run past the end.
      {"100 200", {100, 200}},
      {"", {}},
      {"\n", {}},
      {"100 abc 300\n", {100}},
      {"99999999999 200\n", {INT_MAX, 200}},
  };
  for (const Case& c : kCases) {
    // An exact-size copy, so that reading past the text shows under ASan.
    size_t length = std::strlen(c.text);
    // The copy keeps the terminating NUL, but the length passed leaves it out, so the parser must
    // stop at the given length.
    std::vector<char> text(c.text, c.text + length + 1);
    EXPECT_EQ(parse_freq_list(text.data(), static_cast<long>(length)), c.freqs) << c.text;
  }
}

// 300 frames in 5003 ms is 59.964 fps, printed as 59.96; in elapsed_ms the microsecond part is
// truncated, e.g. 6000 ms plus (1000 - 900000) us / 1000 = -899 gives 5101; the last two checks
// fix kMaxFpsRunMs at 5001, since 5000 is below it.
TEST(GpuMaxFps, RateAndFiveSecondRule) {
  char line[64];
  std::snprintf(line, sizeof line, "%0.2f", frames_per_second(300, 5003));
  EXPECT_STREQ(line, "59.96");
  std::snprintf(line, sizeof line, "%0.2f", frames_per_second(1, 6000));
  EXPECT_STREQ(line, "0.17");
  timeval start = {100, 900000};
  EXPECT_EQ(elapsed_ms(start, {105, 900999}), 5000);
  EXPECT_EQ(elapsed_ms(start, {106, 1000}), 5101);
  EXPECT_EQ(elapsed_ms(start, {104, 899500}), 4000);  // -500 us truncates to 0 ms
  EXPECT_LT(elapsed_ms(start, {105, 900999}), kMaxFpsRunMs);
  EXPECT_EQ(elapsed_ms(start, {105, 901000}), kMaxFpsRunMs);
}

TEST(GpuYuvTexture, CheckerboardInEachPlane) {
  const uint32_t stride = 608, chroma = 304;
  // One 608 x 480 luma plane, then the V plane and the U plane, each 304 wide and 240 high.
  std::vector<uint8_t> picture(stride * 480 + 2 * chroma * 240, 0);
  fill_yuv_checkerboard(picture.data(), stride);
  auto luma = [&](int x, int y) { return picture[y * stride + x]; };
  // These values put a cell edge between x 37 and 38 and another between y 29 and 30, with 191 and
  // 63 alternating.
  EXPECT_EQ(luma(37, 29), 191);
  EXPECT_EQ(luma(38, 29), 63);
  EXPECT_EQ(luma(38, 30), 191);
  EXPECT_EQ(luma(607, 479), 191);
  const uint8_t* v = picture.data() + stride * 480;
  const uint8_t* u = v + chroma * 240;
  EXPECT_EQ(u[29 * chroma + 37], 191);  // U holds the top-left quarter of the board
  EXPECT_EQ(u[29 * chroma + 38], 63);
  // V holds the top-left sixteenth, each value doubled in both directions.
  EXPECT_EQ(v[(2 * 29) * chroma + 2 * 38 + 1], 63);
  EXPECT_EQ(v[(2 * 29 + 1) * chroma + 2 * 37], 191);
}

// Names cover 0x3001 to 0x300E; 0x3000, EGL_SUCCESS, and codes past the range give "UNKNOWN".
TEST(GpuEglErrors, NamesOfTheErrorRange) {
  EXPECT_STREQ(egl_error_name(0x3001), "EGL_NOT_INITIALIZED");
  EXPECT_STREQ(egl_error_name(0x3009), "EGL_BAD_MATCH");
  EXPECT_STREQ(egl_error_name(0x300E), "EGL_CONTEXT_LOST");
  EXPECT_STREQ(egl_error_name(0x3000), "UNKNOWN");
  EXPECT_STREQ(egl_error_name(0x300F), "UNKNOWN");
  // A false result with nothing pending prints only the result line.
  testing::internal::CaptureStderr();
  // The message goes to stderr, so only stderr is captured.
  checkEglError("eglMakeCurrent", EGL_FALSE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "eglMakeCurrent() returned 0\n");
}

}  // namespace
