// Every form of the command line: the code it gives, the extra word and
// what the parser prints.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "fixture.h"

namespace {

// One command line to run through readArguments, with the code, the extra word and the printed
// text it must give; words excludes the program name, which the test adds.
struct Case {
  std::vector<std::string> words;  // after the program name
  int code;
  const char* word;     // expected extra word, nullptr for none
  const char* printed;  // the parser's output; "USAGE" for the usage error after it
};

// Marker inside a printed string that expected_output swaps for the whole usage error, so that
// cases such as "GPU test ..\nUSAGE" can give the command's own line first and the usage error
// after it.
const std::string kUsageTail = "USAGE";

// Builds the usage error byte for byte as the parser prints it: two fixed lines, the help
// fixture's text, then a closing line; any change to the parser's wording must be made here too.
std::string usage_text() {
  return "Unrecognized program argument given. The correct program usage can be seen below:\n"
         "Version: v2.0 \n" +
         read_fixture("help.txt") + "\nInvalid operatation main\n";
}

// Only the first USAGE is replaced, so each case may hold at most one; a string without it, such
// as "" for -hwc, comes back unchanged.
std::string expected_output(const char* printed) {
  std::string text = printed;
  size_t at = text.find(kUsageTail);
  if (at != std::string::npos) text.replace(at, kUsageTail.size(), usage_text());
  return text;
}

// Codes are compared exactly, so each entry pins one command word to one number (e.g. "-sys-set
// gpu high" gives 24, and 33 with -alone); an unknown or incomplete form gives 0 and the usage
// error, and "-GPU" shows that matching is case-sensitive.
const Case kCases[] = {
    {{}, 0, nullptr, "USAGE"},
    {{"-lxo", "-p"}, 1, nullptr, "LXOtest ..\n"},
    {{"-tqa", "info"}, 2, nullptr, "TQA test ..\n"},
    {{"-gpu", "perf"}, 4, nullptr, "GPU test ..\n"},
    {{"-gpu", "max-fps"}, 5, nullptr, "GPU test ..\n"},
    {{"-gpu", "max-load"}, 6, nullptr, "GPU test ..\n"},
    {{"-gpu", "max-load", "30"}, 6, "30", "GPU test ..\n"},
    {{"-gpu", "max-load-bg", "-scan-freq"}, 7, "-scan-freq", "GPU test ..\n"},
    {{"-gpu", "gles11"}, 8, nullptr, "GPU test ..\n"},
    {{"-gpu", "gles20"}, 9, nullptr, "GPU test ..\n"},
    {{"-gpu", "gles30"}, 10, nullptr, "GPU test ..\n"},
    {{"-gpu"}, 0, nullptr, "GPU test ..\nUSAGE"},
    {{"-gpu", "max-speed"}, 0, nullptr, "GPU test ..\nUSAGE"},
    {{"-GPU", "max-fps"}, 0, nullptr, "USAGE"},
    {{"-cl"}, 11, nullptr, "CL test ..\n"},
    {{"-vk", "info"}, 12, nullptr, "VK test ..\nvk_info \n"},
    {{"-vk", "test"}, 13, nullptr, "VK test ..\nvk_test \n"},
    {{"-vk"}, 0, nullptr, "VK test ..\nUSAGE"},
    {{"-vk", "draw"}, 0, nullptr, "VK test ..\nUSAGE"},
    {{"-dump-info", "3", "-hwc"}, 14, nullptr, "DUMP-INFO ..\n"},
    {{"-io-qos", "get"}, 15, nullptr, ""},
    {{"-log-ans"}, 16, nullptr, "\nSearching for typical err logs... \n"},
    {{"-ext", "probe"}, 17, nullptr, "\nZy.M external apply... \n"},
    {{"-hwc"}, 18, nullptr, ""},
    {{"-vol", "get"}, 19, nullptr, ""},
    {{"-sys-set", "perf"}, 21, nullptr, ""},
    {{"-sys-set", "reset"}, 22, nullptr, ""},
    {{"-sys-set", "info"}, 23, nullptr, ""},
    {{"-sys-set", "gpu", "high"}, 24, nullptr, ""},
    {{"-sys-set", "gpu", "mid"}, 25, nullptr, ""},
    {{"-sys-set", "ddr", "low"}, 29, nullptr, ""},
    {{"-sys-set", "cpu", "mid"}, 31, nullptr, ""},
    {{"-sys-set", "gpu", "high", "-alone"}, 33, nullptr, ""},
    {{"-sys-set", "ddr", "mid", "-alone"}, 37, nullptr, ""},
    {{"-sys-set", "cpu", "low", "-alone"}, 41, nullptr, ""},
    // Five words must be the -alone form; six words fall back to the plain one.
    {{"-sys-set", "gpu", "high", "-only"}, 0, nullptr, "USAGE"},
    {{"-sys-set", "gpu", "high", "-alone", "x"}, 24, nullptr, ""},
    {{"-sys-set", "perf", "a", "b"}, 21, nullptr, ""},
    {{"-sys-set", "cpu"}, 0, nullptr, "USAGE"},
    {{"-sys-set", "cpu", "top"}, 0, nullptr, "USAGE"},
    {{"-sys-set", "npu", "high"}, 0, nullptr, "USAGE"},
    {{"-sys-set"}, 0, nullptr, "USAGE"},
    // -i pairs come before the command word; the last name wins.
    {{"-i", "a.yuv", "-h"}, 0, "a.yuv", "\nVersion: v2.0\nHELP\n"},
    {{"-i", "a.yuv"}, 0, "a.yuv", "USAGE"},
    {{"-i"}, 0, nullptr, "USAGE"},
    {{"-i", "a", "-i", "b", "-gpu", "perf"}, 4, "b", "GPU test ..\n"},
    {{"-i", "a", "-gpu", "max-load"}, 6, nullptr, "GPU test ..\n"},
    {{"-i", "a", "-sys-set", "gpu"}, 0, "a", "USAGE"},
    {{"-i", "a", "-sys-set", "gpu", "high"}, 24, "a", ""},
    {{"-i", "a", "-sys-set", "gpu", "high", "-alone"}, 24, "a", ""},
    // Commands that read their words at fixed places refuse -i pairs before
    // them; the others take them.
    {{"-i", "set", "-vol", "1"}, 0, "set",
     "\nERR: -i before -vol is refused: -vol reads its words at fixed places. Nothing was done.\n"},
    {{"-i", "a", "-i", "b", "-ext", "probe"}, 0, "b",
     "\nERR: -i before -ext is refused: -ext reads its words at fixed places. Nothing was done.\n"},
    {{"-i", "a", "-io-qos", "set", "4", "1"}, 0, "a",
     "\nERR: -i before -io-qos is refused: -io-qos reads its words at fixed places. Nothing was done.\n"},
    {{"-i", "a", "-hwc", "-enable-hwc"}, 0, "a",
     "\nERR: -i before -hwc is refused: -hwc reads its words at fixed places. Nothing was done.\n"},
    {{"-i", "a", "-dump-info"}, 14, "a", "DUMP-INFO ..\n"},
    {{"-v"}, 0, nullptr, "\nThe zy-m version is: v2.0\n\n"},
    {{"-version", "x"}, 0, nullptr, "\nThe zy-m version is: v2.0\n\n"},
    {{"-help"}, 0, nullptr, "\nVersion: v2.0\nHELP\n"},
    {{"help"}, 0, nullptr, "USAGE"},
};

// Each entry of kCases becomes its own test, named by case_name.
class ArgumentsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ArgumentsTest, CodeWordAndOutput) {
  const Case& c = GetParam();
  // readArguments sees a real-looking argv, so the program name comes first and the case's words
  // follow it.
  std::vector<std::string> words = {"zy-m"};
  words.insert(words.end(), c.words.begin(), c.words.end());
  std::vector<char*> argv;
  // The pointers point into the strings of words, which must not grow or be destroyed until
  // readArguments returns; &w[0] gives the writable char* that argv needs.
  for (std::string& w : words) argv.push_back(&w[0]);
  // Ends argv with a null pointer as a real one does; argc below counts only the words, not this
  // null.
  argv.push_back(nullptr);

  // A sentinel that no case expects: if the parser never writes the word, the nullptr check and
  // the string check both fail.
  const char* word = "untouched";
  // Only what readArguments prints is captured, so the comparison sees the parser's output and
  // nothing else.
  testing::internal::CaptureStdout();
  _dn_code code = readArguments(static_cast<int>(words.size()), argv.data(), &word);
  std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(code, c.code);
  if (c.word == nullptr) {
    EXPECT_EQ(word, nullptr);
  } else {
    // Stops this case here, so that the string comparison below never runs on a null word.
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, c.word);
  }
  std::string expected = expected_output(c.printed);
  size_t help = expected.find("HELP");
  // HELP stands for the help fixture in the -help and -h cases; it is expanded after the usage
  // marker, on the already expanded text.
  if (help != std::string::npos) expected.replace(help, 4, read_fixture("help.txt"));
  EXPECT_EQ(out, expected);
}

// Names the case after its words, e.g. "n24_sys_set_gpu_high".
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  // The index keeps names unique and starts each with a letter; e.g. index 25, words {"-sys-set",
  // "perf"} give "n25__sys_set_perf", because the separator and the leading hyphen each become an
  // underscore.
  std::string name = "n" + std::to_string(info.index);
  for (const std::string& w : info.param.words) {
    name += '_';
    // The cast keeps std::isalnum away from negative char values, which it does not accept; each
    // character that is not a letter or digit becomes '_' to fit gtest's name rules.
    for (char ch : w) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
}

// Runs CodeWordAndOutput once for every command line in kCases.
INSTANTIATE_TEST_SUITE_P(CommandLines, ArgumentsTest, ::testing::ValuesIn(kCases), case_name);

}  // namespace
