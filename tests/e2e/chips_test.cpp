// Every chip of the tool's table on a board made from its profile: the
// board is the chip the descriptor says it is, and the commands that
// depend on the chip's facts run end to end. A chip added to the table is
// tested here without a line of this file changing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/chips.h"
#include "common/platform_lookup.h"
#include "harness/board.h"

namespace {

std::string property(const vb::Board& board, const std::string& name) {
  std::string value = board.run({"getprop", name}).out;
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The bus-priority groups of the chip's table.
struct QosGroup {
  std::string master, device, address;
};
std::vector<QosGroup> qos_groups(const Chip& chip) {
  std::vector<QosGroup> groups;
  for (int i = 0; chip.qosLines[i] != nullptr && std::string(chip.qosLines[i]).find("tag_END") == std::string::npos;
       i += 3)
    groups.push_back({chip.qosLines[i], chip.qosLines[i + 1], chip.qosLines[i + 2]});
  return groups;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ChipDescriptor : public ::testing::TestWithParam<int> {
 protected:
  const Chip& chip() const { return kChips[GetParam()]; }
};

TEST_P(ChipDescriptor, MatchesItsBoardProfile) {
  const Chip& c = chip();
  vb::Board board(c.id, {"--android", std::to_string(c.firstAndroid)});

  // The board's platform string selects this descriptor, and its oldest
  // release is the first row of the chip in the platform table.
  const std::string platform = property(board, "ro.board.platform");
  EXPECT_STREQ(chip_of_platform(platform.c_str()).id, c.id) << platform;
  const int row = find_platform_row(platform.c_str(), property(board, "ro.vnsdk.version").c_str());
  ASSERT_GE(row, 0);
  EXPECT_STREQ(platform_row(row).androidTag, android_tag(c.firstAndroid));
  if (c.firstAndroid > 7) {
    const vb::Result older = vb::runProgram({ZYM_BUILD_DIR "/vboard", "new", board.dir() + "-older", "--chip",
                                             c.id, "--android", std::to_string(c.firstAndroid - 1)});
    EXPECT_NE(older.status, 0) << "the board runs Android " << c.firstAndroid - 1;
  }

  EXPECT_EQ(board.exists("/sys/devices/system/cpu/cpu4/cpufreq/scaling_governor"), c.clusters == 2);
  EXPECT_TRUE(board.exists(c.gpu->openclLibrary)) << c.gpu->openclLibrary;
  for (const QosGroup& group : qos_groups(c)) {
    if (group.device == "null") continue;
    EXPECT_TRUE(board.exists("/sys/devices/platform/" + group.device)) << group.device;
  }
}

TEST_P(ChipDescriptor, RunsTheCommandsThatDependOnIt) {
  const Chip& c = chip();
  vb::Board board(c.id);

  // -sys-set: both clusters when there are two, the Mali power policy where
  // the chip keeps it (the level-30 build also holds the power of a Mali
  // GPU around every operation), and the GPU's load from the node of its
  // kind.
  board.write("/vboard/sysfs-writes", "");
  vb::Result r = board.zym({"-sys-set", "perf"});
  const std::string writes = board.read("/vboard/sysfs-writes");
  EXPECT_EQ(count(writes, "scaling_governor performance"), static_cast<size_t>(c.clusters)) << writes;
  const size_t held = ZYM_API_LEVEL == 30 && c.gpu == &kMaliGpu ? 1 : 0;
  EXPECT_EQ(count(writes, "power_policy always_on"), held + (c.maliPowerPolicy ? 1 : 0)) << writes;
  EXPECT_NE(r.out.find("GPU utilisation:0~100%:\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ERROR["), std::string::npos) << r.out;

  // -io-qos get: one line per group of the chip's bus-priority table.
  r = board.zym({"-io-qos", "get"});
  const std::vector<QosGroup> groups = qos_groups(c);
  const std::string listing = board.read("/data/zy-m-file/dumpInfo/translate_io_priority.txt");
  EXPECT_EQ(count(listing, "\n"), groups.size() + 2) << listing;
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string head = "[" + std::to_string(i) + "]:";
    const size_t at = listing.find(head);
    ASSERT_NE(at, std::string::npos) << listing;
    const std::string line = listing.substr(at, listing.find('\n', at) - at);
    EXPECT_NE(line.find(groups[i].master + ":"), std::string::npos) << line;
    EXPECT_NE(line.find(groups[i].address + ":"), std::string::npos) << line;
  }

  // -cl: the library of the chip's GPU, with the printf callback where the
  // GPU takes it.
  r = board.zym({"-cl"});
  EXPECT_NE(r.out.find("OpenCL test OK ! \n"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(board.read("/vboard/opencl/calls"),
            std::string("loaded ") + c.gpu->openclLibrary + "\nclCreateContext 0x1084" +
                (c.gpu->openclArmPrintf ? " 0x40b0 0x40b1" : "") + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryChip, ChipDescriptor, ::testing::Range(0, kChipCount),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kChips[info.param].id); });

}  // namespace
