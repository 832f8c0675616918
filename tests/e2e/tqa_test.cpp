// The -tqa commands run as the real binary on virtual boards with the
// emulated accelerator device: whole outputs, written images and failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "harness/board.h"

namespace {

// The four lines -tqa test prints after its version line when every check passes; the passing
// cases append them to the expected output.
const std::string kPassed = "format conver ok\nrotate test ok\nalpha test ok\nscale test ok\n";

TEST(TqaCommand, AutoTestPassesOnBothGenerations) {
  struct Case {
    const char* version;
    const char* tqav;
  };
  // Each case builds a fresh board whose emulated device reports the given version text, and
  // expects the tqav number the command prints for it: "3.02" gives 5 and "1.6" gives 2.
  for (const Case& c : {Case{"3.02", "5"}, Case{"1.6", "2"}}) {
    vb::Board board("vn4830", {"--tqa-version", c.version});
    vb::Result r = board.zym({"-tqa", "test"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("TQA test ..\nversion is ") + c.version + ",tqav is " + c.tqav + "\n" + kPassed);
  }
}

TEST(TqaCommand, InfoForEachVersionText) {
  struct Case {
    const char* text;
    int version;
  };
  // A version of 0, as for "5.00", means no capability listing follows the version line, so the
  // expected tail is empty. Any other version reads its listing from the fixture named after that
  // number, e.g. "tqa-info-3.txt" for both "2.00" and "3.00".
  static const Case kCases[] = {{"1.3", 1}, {"1.61", 2}, {"2.00", 3}, {"3.00", 3},
                                {"3.02", 5}, {"4.00", 4}, {"5.00", 0}};
  for (const Case& c : kCases) {
    vb::Board board("vn4840", {"--tqa-version", c.text});
    vb::Result r = board.zym({"-tqa", "info"});
    // Only nonzero versions have a fixture, so the fixture is read only when c.version is nonzero.
    std::string capabilities = c.version ? read_fixture("tqa-info-" + std::to_string(c.version) + ".txt") : "";
    EXPECT_EQ(r.out, std::string("TQA test ..\nversion is ") + c.text + ",tqav is " + std::to_string(c.version) +
                         "\n" + capabilities)
        << c.text;
  }
}

TEST(TqaCommand, UsageForNoWordAndUnknownWords) {
  vb::Board board("vn4810");
  // The bare word, an unknown word and "help" must all print the same usage text. A board built
  // without options reports version 1.3 and tqav 1.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"-tqa"}, {"-tqa", "bogus"}, {"-tqa", "help"}}) {
    vb::Result r = board.zym(words);
    // The message streams words.back() so a failure names which of the three word lists it came
    // from.
    EXPECT_EQ(r.out, "TQA test ..\nversion is 1.3,tqav is 1\n" + read_fixture("tqa-help.txt")) << words.back();
  }
}

TEST(TqaCommand, WithoutDeviceVersionIsZero) {
  vb::Board board("vn4830");
  // With the device node missing, info prints only the banner, and the open failure goes to the
  // board's log instead of stdout.
  board.fault("missing", "/dev/tqa");
  vb::Result info = board.zym({"-tqa", "info"});
  EXPECT_EQ(info.out, "TQA test ..\n");
  EXPECT_NE(board.read("/vboard/log").find("E tqaCopyScale: failed to open tqa:No such file or directory."),
            std::string::npos);
  // The first three checks still pass, and the run stops at the copy-scale check, which reports
  // version 0.
  vb::Result test = board.zym({"-tqa", "test"});
  EXPECT_EQ(test.out,
            "TQA test ..\nformat conver ok\nrotate test ok\nalpha test ok\ntqa vesion err 0\n"
            "copy Scale test faile stop\ntry updata libtqa.so and kernel driver of tqa to fix this issue\n");
}

TEST(TqaCommand, FailedVersionRequest) {
  vb::Board board("vn4830");
  // With the version file missing, the version request fails. The stdout text has no trailing line
  // feed, and the log line is matched as its own text.
  board.fault("missing", "/vboard/tqa-version");
  vb::Result r = board.zym({"-tqa", "info"});
  EXPECT_EQ(r.out, "TQA test ..\n get_tqa_version(184) TQA_BLIT fail: No such device");
  EXPECT_NE(board.read("/vboard/log").find(" get_tqa_version(185) TQA_BLIT fail: No such device"), std::string::npos);
}

// The resolutions of -tqa perf's verdict lines, whatever else the clock
// settings print around them.
std::vector<std::string> verdicts(const std::string& out) {
  std::vector<std::string> sizes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // The status report before the first verdict ends without a line feed.
    size_t start = line.find("rgba8888 ");
    if (start == std::string::npos) continue;
    // Cutting the line at "rgba8888 " drops whatever the clock report printed before it on the
    // same line.
    line = line.substr(start);
    std::istringstream words(line);
    std::string from, size, arrow, to, size2, test, verdict;
    // A verdict line needs seven words, e.g. "rgba8888 1280x720 -> rgba8888 1280x720 test ok". A
    // line with fewer words is skipped.
    if (!(words >> from >> size >> arrow >> to >> size2 >> test >> verdict)) continue;
    // Only same-format, same-size copies count as verdicts.
    if (from != "rgba8888" || arrow != "->" || to != "rgba8888" || size2 != size || test != "test") continue;
    // A verdict counts only with its closing wording: "ok" must be followed by the cost time, and
    // "fail" by the theoretical time.
    bool ok = verdict == "ok" && line.find(" test ok cost time ") != std::string::npos;
    bool fail = verdict == "fail" && line.find(" while the theroy time is ") != std::string::npos;
    // Sizes are kept in output order, so the tests check the order of the resolutions as well as
    // which ones appear.
    if (ok || fail) sizes.push_back(size);
  }
  return sizes;
}

// True when the text is "<prefix><digits>.<two digits><suffix>".
bool timed(const std::string& text, const std::string& prefix, const std::string& suffix) {
  // The +4 is the shortest number accepted: one digit, the point and two decimals, as in "7.25".
  if (text.size() < prefix.size() + suffix.size() + 4 || text.compare(0, prefix.size(), prefix) != 0 ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string number = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  size_t point = number.find('.');
  // point > 0 demands a digit before the point, and size - point == 3 leaves exactly two
  // characters after it. For "12.50", point is 2 and the size is 5.
  return point != std::string::npos && point > 0 && number.size() - point == 3 &&
         number.find_first_not_of("0123456789.") == std::string::npos;
}

TEST(TqaCommand, PerfJudgesEachResolution) {
  vb::Board second("vn4830");
  // The vn4830 judges three resolutions, including 3840x2160.
  EXPECT_EQ(verdicts(second.zym({"-tqa", "perf"}).out),
            (std::vector<std::string>{"1280x720", "1920x1080", "3840x2160"}));
  vb::Board first("vn4810", {"--kernel", "4.4"});
  // The vn4810 on kernel 4.4 judges only 1280x720 and 1920x1080.
  EXPECT_EQ(verdicts(first.zym({"-tqa", "perf"}).out), (std::vector<std::string>{"1280x720", "1920x1080"}));
  // Without a clock row the theoretical time is infinite: every copy is in
  // time.
  first.write("/sys/kernel/debug/clk/clk_summary", "");
  std::string out = first.zym({"-tqa", "perf"}).out;
  EXPECT_EQ(verdicts(out).size(), 2u);
  // "fail" must be absent from the whole output, not just from the verdict lines.
  EXPECT_EQ(out.find("fail"), std::string::npos) << out;
}

// A 64 x 32 rgba8888 picture with distinct, non-grey pixels.
std::string picture(int width, int height) {
  std::string bytes(width * height * 4, '\0');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char* p = &bytes[(y * width + x) * 4];
      // Red rises 4 per column, green 8 per row and blue falls 3 per column. For 64 x 32 these
      // stay in 0..255 (at most 252, at most 248, at least 66). Red alone identifies the column
      // and green alone the row, so no two pixels are equal.
      p[0] = static_cast<char>(x * 4);
      p[1] = static_cast<char>(y * 8);
      p[2] = static_cast<char>(255 - x * 3);
      p[3] = static_cast<char>(255);
    }
  return bytes;
}

TEST(TqaCommand, DemoRotatesMirrorsAndConverts) {
  const int W = 64, H = 32;
  vb::Board board("vn4830");
  board.zym({"-v"});  // makes the working directory
  board.run({"mkdir", "-p", "/data/zy-m-file/tqa"});
  const std::string in = picture(W, H);
  board.write("/data/zy-m-file/tqa/in0w64-h32-rgba8888.bin", in);
  // Returns the four bytes of pixel (x, y) in a row-major rgba8888 image W pixels wide.
  auto pixel = [&](const std::string& image, int x, int y) { return image.substr((y * W + x) * 4, 4); };

  // With rt2 the output must be the input turned half a turn: out(x, y) = in(63 - x, 31 - y), so
  // out(0, 0) is in(63, 31).
  vb::Result turned = board.zym({"-tqa", "demo", "sw64sh32sf0dw64dh32df0rt2sx0sy0dx0dy0"});
  // The cost time varies from run to run, so only its shape is checked: digits, a point and two
  // decimals before the final line feed.
  EXPECT_TRUE(timed(turned.out, "TQA test ..\nversion is 3.02,tqav is 5\nsrc:64x32 rgba8888 dst:64x32 rgba8888 cost time",
                    "\n"))
      << turned.out;
  // The write confirmation goes to stderr, not stdout.
  EXPECT_EQ(turned.err, "open /data/zy-m-file/tqa/out0w64-h32-rgba8888.bin and write ok\n");
  std::string out = board.read("/data/zy-m-file/tqa/out0w64-h32-rgba8888.bin");
  ASSERT_EQ(out.size(), in.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(pixel(out, x, y), pixel(in, W - 1 - x, H - 1 - y)) << x << "," << y;

  // rt4 mirrors left to right only: out(x, y) = in(63 - x, y). The output file name is unchanged,
  // so this run overwrites the previous image.
  board.zym({"-tqa", "demo", "sw64sh32dw64dh32rt4"});
  out = board.read("/data/zy-m-file/tqa/out0w64-h32-rgba8888.bin");
  ASSERT_EQ(out.size(), in.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(pixel(out, x, y), pixel(in, W - 1 - x, y)) << x << "," << y;

  // rgba8888 -> nv21 (index 6): BT.601 limited range, one (V, U) pair per
  // 2 x 2 block from its top-left pixel.
  board.zym({"-tqa", "demo", "sw64sh32dw64dh32df6"});
  std::string nv21 = board.read("/data/zy-m-file/tqa/out0w64-h32-nv21.bin");
  // A full-resolution Y plane of 64*32 = 2048 bytes plus interleaved chroma of half that gives
  // 3072 bytes.
  ASSERT_EQ(nv21.size(), static_cast<size_t>(W * H * 3 / 2));
  auto at = [&](int x, int y, int c) { return static_cast<uint8_t>(in[(y * W + x) * 4 + c]); };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int r = at(x, y, 0), g = at(x, y, 1), b = at(x, y, 2);
      // For pixel (0, 0), with r 0, g 0 and b 255: (25*255 + 128) >> 8 = 25, plus 16 gives Y = 41.
      ASSERT_EQ(static_cast<uint8_t>(nv21[y * W + x]), ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
      // Chroma is checked only at even x and even y, the top-left pixel of each 2 x 2 block.
      if (x % 2 || y % 2) continue;
      // Chroma row y/2 starts at W*H + (y/2)*W, and each block's pair sits at its even x. Pixel
      // (2, 2) maps to 2048 + 64 + 2 = 2114.
      size_t pair = W * H + (y / 2) * W + x;
      // V comes first in each pair.
      ASSERT_EQ(static_cast<uint8_t>(nv21[pair]), ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
      // U follows V.
      ASSERT_EQ(static_cast<uint8_t>(nv21[pair + 1]), ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    }
}

// A 2 x 2 nv16 image whose two rows have different chroma keeps both rows
// through conversion and mirroring, on both generations.
TEST(TqaCommand, DemoKeepsFullHeightChroma) {
  struct Case {
    const char* demo;
    const char* file;
    std::string bytes;
  };
  // Each case converts the same nv16 input, and the expected bytes are the whole output file whose
  // name carries the destination format.
  const Case kCases[] = {
      {"sw2sh2sf9dw2dh2df0", "out0w2-h2-rgba8888.bin",
       "\x80\x80\x80\xff\x80\x80\x80\xff\xe4\x62\x0e\xff\xe4\x62\x0e\xff"},
      {"sw2sh2sf9dw2dh2df10", "out0w2-h2-nv61.bin", "\x80\x80\x80\x80\x80\x80\xc8\x40"},
      {"sw2sh2sf9dw2dh2df9rt5", "out0w2-h2-nv16.bin", "\x80\x80\x80\x80\x40\xc8\x80\x80"},
  };
  // Both chips must produce byte-identical files for every case.
  for (const char* chip : {"vn4810", "vn4830"}) {
    vb::Board board(chip);
    board.zym({"-v"});  // makes the working directory
    board.run({"mkdir", "-p", "/data/zy-m-file/tqa"});
    // Eight bytes make the whole 2 x 2 nv16 input.
    board.write("/data/zy-m-file/tqa/in0w2-h2-nv16.bin", "\x80\x80\x80\x80\x80\x80\x40\xc8");
    for (const Case& c : kCases) {
      board.zym({"-tqa", "demo", c.demo});
      EXPECT_EQ(board.read(std::string("/data/zy-m-file/tqa/") + c.file), c.bytes) << chip << " " << c.demo;
    }
  }
}

TEST(TqaCommand, DemoRefusals) {
  // One board serves every case, since each refusal must leave no output file behind.
  vb::Board board("vn4830");
  struct Case {
    const char* demo;
    const char* line;
  };
  // Each refusal prints a single line after the version line. Upper-case field names are read like
  // lower-case ones. 5000*3000*4 = 60,000,000 bytes exceeds the 3840*2160*4 = 33,177,600-byte
  // buffer.
  static const Case kCases[] = {
      {"dx10", "tqaBlit error : Invalid argument\n"},
      {"sw1280dh1234567890", "demo value of dh has more than 9 digits: 1234567890\n"},
      {"SW5000SH3000", "source image 5000x3000 rgba8888 is larger than the 3840x2160x4-byte buffer\n"},
      {"dw4000dh3000", "destination image 4000x3000 rgba8888 is larger than the 3840x2160x4-byte buffer\n"},
      // 2^32 pixels: zero in a 32-bit long
      {"SW65536SH65536", "source image 65536x65536 rgba8888 is larger than the 3840x2160x4-byte buffer\n"},
  };
  for (const Case& c : kCases) {
    vb::Result r = board.zym({"-tqa", "demo", c.demo});
    EXPECT_EQ(r.out, std::string("TQA test ..\nversion is 3.02,tqav is 5\n") + c.line) << c.demo;
    // The 1280x720 rgba8888 output file must never appear after a refused demo.
    EXPECT_FALSE(board.exists("/data/zy-m-file/tqa/out0w1280-h720-rgba8888.bin")) << c.demo;
  }
}

}  // namespace
