// The shell, node and platform helpers on real files of this machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/node.h"
#include "common/numbers.h"
#include "common/platform_lookup.h"
#include "common/shell.h"

namespace {

// Gives each test its own directory, made by mkdtemp under /tmp and deleted with everything in it
// when the object goes out of scope, even after a failed assertion.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zym-unit-XXXXXX";
    // mkdtemp fills in the XXXXXX of the local buffer in place; path_ takes a copy before the
    // buffer goes away.
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf " + path_).c_str()); }
  // file("") gives the directory with a trailing slash, which DoMkdir relies on.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void spit(const std::string& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the caller reads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string captured(char* text) {
  std::string s = text == nullptr ? "<none>" : text;
  std::free(text);
  return s;
}

// The text comes back as written, line feed included.
TEST(CatFromNode, ReadsFileExactlyWithTerminator) {
  TempDir dir;
  spit(dir.file("freq"), "123456789\n");
  EXPECT_EQ(captured(catFromNode(dir.file("freq").c_str(), 0, true)), "123456789\n");
}

TEST(CatFromNode, SysfsNodeReadsItsShortText) {
  // A sysfs attribute reports a page as its length; the text is still short.
  std::string expected = slurp("/sys/devices/system/cpu/online");
  // Without this check an empty read on both sides would pass.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(captured(catFromNode("/sys/devices/system/cpu/online", 0, true)), expected);
}

// A /proc file reports size 0, so without a fallback size nothing is read and the reason is
// printed.
TEST(CatFromNode, ProcFileWithoutFallbackSize) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(catFromNode("/proc/version", 0, true), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not read file:/proc/version because size:0\n");
  // With a fallback size the same file is read.
  std::string text = captured(catFromNode("/proc/version", 4096, true));
  // rfind at position 0 checks that the text starts with "Linux version".
  EXPECT_EQ(text.rfind("Linux version", 0), 0u);
}

TEST(CatFromNode, MissingPathReportsOnlyWhenVerbose) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(catFromNode("/nonexistent/node", 0, true), nullptr);
  EXPECT_EQ(catFromNode("/nonexistent/node", 0, false), nullptr);
  // Only the verbose call prints, so one line is expected.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file : /nonexistent/node \n");
}

// The old content is replaced, not appended to, and no line feed is added.
TEST(EchoToNode, WritesExactlyTheValue) {
  TempDir dir;
  spit(dir.file("governor"), "interactive\n");
  EXPECT_EQ(echoToNode("userspace", dir.file("governor").c_str()), 0);
  EXPECT_EQ(slurp(dir.file("governor")), "userspace");
}

TEST(EchoToNode, Failures) {
  TempDir dir;
  spit(dir.file("governor"), "interactive\n");
  testing::internal::CaptureStdout();
  // An empty value is refused with -1, and the file keeps its old content, as the final check
  // shows.
  EXPECT_EQ(echoToNode("", dir.file("governor").c_str()), -1);
  EXPECT_EQ(echoToNode("x", "/nonexistent/node"), -1);
  // /dev/full takes the open but refuses the data when it is flushed.
  EXPECT_EQ(echoToNode("performance", "/dev/full"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not write value :  \n"
            "Could not open file : /nonexistent/node \n"
            "Could not write value : performance \n");
  EXPECT_EQ(slurp(dir.file("governor")), "interactive\n");
}

TEST(ReadWholeFile, TextAndLengthOrTheOpenFailure) {
  TempDir dir;
  spit(dir.file("gpu.log"), "ff9a0000.gpu 1 1 400000000\n");
  // length counts every byte of the text, the line feed included: 12 + 2 + 2 + 10 + 1 = 27.
  WholeFile file = read_whole_file(dir.file("gpu.log").c_str());
  ASSERT_EQ(file.status, WholeFile::kRead);
  EXPECT_STREQ(file.text.get(), "ff9a0000.gpu 1 1 400000000\n");
  EXPECT_EQ(file.length, 27);

  testing::internal::CaptureStdout();
  WholeFile missing = read_whole_file("/nonexistent/ddr.log");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The file=/nonexistent/ddr.log cann't open \n");
  EXPECT_EQ(missing.status, WholeFile::kCannotOpen);
  EXPECT_EQ(missing.text, nullptr);
}

// The result is true whenever the node can be read, even when it holds no number; the value is
// only written when a number is found.
TEST(ReadNodeInt, FirstIntegerOfTheNode) {
  TempDir dir;
  spit(dir.file("cur_freq"), "600000000\n");
  int value = -1;
  EXPECT_TRUE(read_node_int(dir.file("cur_freq").c_str(), true, &value));
  EXPECT_EQ(value, 600000000);
  spit(dir.file("cur_freq"), "busy\n");
  EXPECT_TRUE(read_node_int(dir.file("cur_freq").c_str(), true, &value));
  EXPECT_EQ(value, 600000000);  // no number: left as it was
  EXPECT_FALSE(read_node_int("/nonexistent/cur_freq", false, &value));
}

// A line of `length` characters that creates `marker` when it runs.
std::string line_of_length(const std::string& marker, size_t length) {
  // The '#' makes the padding a shell comment, so only the touch runs whatever the length; length
  // must be at least the size of this prefix.
  std::string line = "touch " + marker + " #";
  line.append(length - line.size(), 'x');
  return line;
}

// A line of 249 characters runs and creates its marker; at 250 it is refused, nothing runs, and no
// marker appears.
TEST(DoSystem, LongestLineRunsLongerIsRefused) {
  TempDir dir;
  std::string fits = line_of_length(dir.file("ran249"), 249);
  EXPECT_EQ(do_system("%s", fits.c_str()), 0);
  EXPECT_EQ(access(dir.file("ran249").c_str(), F_OK), 0);

  std::string too_long = line_of_length(dir.file("ran250"), 250);
  testing::internal::CaptureStdout();
  EXPECT_EQ(do_system("%s", too_long.c_str()), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: shell line of 250 characters is longer than 249, refused"),
            std::string::npos)
      << out;
  EXPECT_NE(access(dir.file("ran250").c_str(), F_OK), 0);
}

// Each name holds characters the shell would act on (';', quotes, backquotes, $(...), '*', a tab,
// '~', a leading '-'); shell_word must quote them so that printf gives the name back unchanged.
TEST(ShellWord, NamesComeBackFromTheShellUnchanged) {
  static const char* const kNames[] = {"vdd_arm",          "ff9a0000.gpu",  "vdd;touch ran;", "vdd q",
                                       "it's",             "a`id`b$(id)$x", "back\\slash",   "*",
                                       "-n",               "''",            "~root",          "a\tb"};
  for (const char* name : kNames) {
    std::string word = shell_word(name);
    FILE* shell = do_popen(("printf %s " + word).c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char back[64] = "";
    // printf %s adds no line feed, so the bytes read must equal the name exactly; the 63-byte
    // limit is more than any name here needs.
    size_t n = std::fread(back, 1, sizeof back - 1, shell);
    pclose(shell);
    EXPECT_EQ(std::string(back, n), name) << word;
  }
  // Names the shell takes literally stay as they are in the line.
  EXPECT_EQ(shell_word("ffa30000.rogue-g6110"), "ffa30000.rogue-g6110");
}

// Words are counted from 1 (word 5 of the first line is 400000000); out-of-range numbers are held
// at INT_MAX or INT_MIN, and a missing or non-numeric word returns false and leaves the value at
// -7.
TEST(ScanInt, RatesAreHeldToTheIntRange) {
  struct Case {
    const char* line;
    int word;
    bool found;
    int value;
  };
  static const Case kCases[] = {
      {"aclk_gpu 1 1 0 400000000 0", 5, true, 400000000},
      {"aclk_tqa 1 1 0 99999999999 0", 5, true, INT_MAX},
      {"x 99999999999999999999999", 2, true, INT_MAX},
      {"x -99999999999", 2, true, INT_MIN},
      {"ddrphy 1 1", 4, false, -7},
      {"ddrphy 1 1 on", 4, false, -7},
  };
  for (const Case& c : kCases) {
    int value = -7;
    EXPECT_EQ(scan_int_word(c.line, c.word, &value), c.found) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

// Decimal 777 is octal 1411 (512 + 256 + 8 + 1), so the directory gets the sticky bit, owner read
// and execute for group and others.
TEST(DoMkdir, ModeIsDecimal777AndLongPathsAreRefused) {
  TempDir dir;
  EXPECT_EQ(do_mkdir("%s/%s", dir.file("").c_str(), "work"), 0);
  struct stat st;
  ASSERT_EQ(stat(dir.file("work").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 01411u);

  // Paths of 250 characters are refused, as with do_system.
  std::string long_name(250, 'd');
  testing::internal::CaptureStdout();
  EXPECT_EQ(do_mkdir("%s", long_name.c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("path of 250 characters"),
            std::string::npos);
}

// The platform and the SDK string pick the row together, and matching is case-sensitive:
// "android11" finds nothing, and a known platform with an SDK it lacks gives -1.
TEST(Platform, RowsOfTheTable) {
  struct {
    const char* platform;
    const char* sdk;
    int row;
  } const kRows[] = {
      {"vn4820", "VN_ANDROID7_SDK", 0},     {"vn4810", "ANDROID11", 9},
      {"vn4810", "vnsdk-ANDROID8.1", 6},    {"vn4830", "ANDROID8", 10},
      {"vn4860c", "ANDROID11", 17},         {"vn4840", "ANDROID9", 19},
      {"vn4850", "ANDROID7", 22},           {"vn487x", "ANDROID10", 27},
      {"vn487x", "ANDROID11", 28},          {"vn4830", "ANDROID7", -1},
      {"vn487x", "ANDROID9", -1},           {"vn4810", "android11", -1},
      {"NONE", "NONE", -1},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(find_platform_row(r.platform, r.sdk), r.row) << r.platform << " " << r.sdk;
  }
}

// getLineTag counts a table's lines up to its end marker and finds the GPU line's index; a table
// holding only the marker gives 0 lines and -1.
TEST(Platform, LineTagsOfTheTables) {
  Platform p;
  p.qosLines = platform_row(0).lines;  // vn4820
  getLineTag(&p);
  EXPECT_EQ(p.qosLineCount, 10);
  EXPECT_EQ(p.gpuLineTag, 4);
  EXPECT_STREQ(p.qosLines[p.gpuLineTag], "ffa30000.gpu");

  p.qosLines = platform_row(22).lines;  // vn4850: the GPU is a "rogue" device
  getLineTag(&p);
  EXPECT_EQ(p.qosLineCount, 6);
  EXPECT_STREQ(p.qosLines[p.gpuLineTag], "ffa30000.rogue-g6110");

  // Resets every field, so that nothing from the earlier tables carries into the last one.
  p = Platform{};
  p.qosLines = platform_row(28).lines;  // vn487x: only the end marker
  getLineTag(&p);
  EXPECT_EQ(p.qosLineCount, 0);
  EXPECT_EQ(p.gpuLineTag, -1);
}

TEST(Platform, VideoDeviceFollowsTheApiLevel) {
  // The build's API level picks the video device name in row 9, from level 29 on.
  const char* expected = ZYM_API_LEVEL >= 29 ? "ff650000.vepu" : "ff650000.vpu_service";
  EXPECT_STREQ(platform_row(9).lines[19], expected);
}

// getplatform returns -1 and leaves no table and no id when the board properties are absent.
TEST(Platform, UnknownBoardGivesMinusOneAndNoTable) {
  Platform p;
  // Outside a board the properties read as their default "NONE".
  EXPECT_EQ(getplatform(&p), -1);
  EXPECT_EQ(p.qosLines, nullptr);
  EXPECT_EQ(p.id, -1);
}

}  // namespace
