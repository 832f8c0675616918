// The -dump-info word rules and the files of one snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/dump_info.h"

namespace {

// Each case lists the words after the program name and -dump-info and what the parser must make of
// them. Four forms are accepted: no words, "-hwc" alone, a count from 1 to 300 with leading zeros
// allowed ("0300" reads as 300), and a count followed by "-hwc". Refused are 0, anything above 300
// including a count that overflows, digits mixed with letters, an empty word, a sign, "hwc"
// without its dash, "-hwc" before the count and any word after "-hwc".
TEST(DumpArgs, TheFourFormsAndTheRefusals) {
  struct Case {
    std::vector<std::string> words;  // after "zy-m -dump-info"
    bool accepted;
    int count;
    bool hwc;
  } cases[] = {
      {{}, true, 1, false},
      {{"-hwc"}, true, 1, true},
      {{"1"}, true, 1, false},
      {{"300"}, true, 300, false},
      {{"0300", "-hwc"}, true, 300, true},
      {{"0"}, false, 0, false},
      {{"301"}, false, 0, false},
      {{"99999999999999999999999"}, false, 0, false},
      {{"12a"}, false, 0, false},
      {{""}, false, 0, false},
      {{"-3"}, false, 0, false},
      {{"3", "hwc"}, false, 0, false},
      {{"-hwc", "3"}, false, 0, false},
      {{"3", "-hwc", "x"}, false, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"zy-m", "-dump-info"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    // argv holds pointers into the strings' own buffers, so words must not grow or shrink after
    // this loop.
    for (std::string& w : words) argv.push_back(&w[0]);
    // Starting at -7, a value that is never expected, makes an accepted case that leaves count
    // unwritten fail instead of passing by chance.
    int count = -7;
    bool hwc = false;
    // The first word after -dump-info names the case in failure messages, "(none)" for the case
    // with no words.
    std::string label = words.size() > 2 ? words[2] : "(none)";
    ASSERT_EQ(parse_dump_args(static_cast<int>(argv.size()), argv.data(), &count, &hwc),
              c.accepted)
        << label;
    // For a refused case only the return value is checked, not what was left in count or hwc.
    if (!c.accepted) continue;
    EXPECT_EQ(count, c.count) << label;
    EXPECT_EQ(hwc, c.hwc) << label;
  }
}

// The device name given here appears only in the available_frequencies path of entry 7. The exact
// strings are checked because the trailing space and the padding after "gpu" and "lcd" are part of
// each command.
TEST(SnapshotFiles, FifteenCommandsInOrderWithTheirSpacing) {
  std::vector<SnapshotFile> files = snapshot_files("ffa30000.gpu", false);
  const char* const stems[] = {"LXO_summary", "CLK_summary", "clk_cpu",       "clk_gpu",
                               "clk_ddr",     "clk_lxo",     "clk_lcd",       "avai_freq_gpu",
                               "avai_freq_dmc", "avai_freq_cpu", "dump_fence", "dump_SurfaceFlinger",
                               "ps",          "ps_ef",       "getprop"};
  ASSERT_EQ(files.size(), 15u);
  for (size_t i = 0; i < files.size(); ++i) EXPECT_STREQ(files[i].stem, stems[i]) << i;
  EXPECT_EQ(files[2].command, "cat /d/clk/clk_summary|grep core ");
  EXPECT_EQ(files[3].command, "cat /d/clk/clk_summary|grep gpu  ");
  EXPECT_EQ(files[6].command, "cat /d/clk/clk_summary|grep lcd  ");
  EXPECT_EQ(files[7].command, "cat /sys/class/devfreq/ffa30000.gpu/available_frequencies ");
  EXPECT_EQ(files[10].command, "cat /d/sync ");
  EXPECT_EQ(files[13].command, "ps -ef ");
}

// With an empty device name, entry 7 becomes an echo of a message instead of a cat. With the
// second argument true, entry 10 reads /d/sync/info instead of /d/sync.
TEST(SnapshotFiles, FenceFileFollowsTheKernelAndNoGpuDeviceIsSaidSo) {
  std::vector<SnapshotFile> files = snapshot_files("", true);
  EXPECT_EQ(files[10].command, "cat /d/sync/info ");
  EXPECT_EQ(files[7].command, "echo No GPU devfreq device known on this platform ");
}

}  // namespace
