// zy-m -vol on boards: the listing of the vdd regulators, setting one
// regulator's voltage, and every argument-count branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/board.h"

namespace {

// The shared mismatch text; some cases below expect one more line feed after it and others none,
// so both forms are pinned.
const std::string kMismatch = "\nERR:Voltage input parameter didn't match ! \n";

// Reads one regulator's voltage file, with its trailing line feed, from the board's /d/regulator
// tree.
std::string voltage(const vb::Board& board, const std::string& name) {
  return board.read("/d/regulator/" + name + "/voltage");
}

// The listing orders the regulators vdd_arm, vdd_gpu, vdd_log, and its bracketed indexes are the
// ids that "set" takes. vcc_io, which exists on this board, is left out.
TEST(Voltage, GetListsEveryVddRegulator) {
  vb::Board board("vn4820");
  vb::Result r = board.zym({"-vol", "get"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\n============[0]============\nvdd_name:[ vdd_arm ]\nvoltage:\n1100000 uV\n"
            "\nconsumers:\ncpu0\ncpu1\ncpu2\ncpu3\n"
            "\n============[1]============\nvdd_name:[ vdd_gpu ]\nvoltage:\n1000000 uV\n"
            "\nconsumers:\nffa30000.gpu-mali\n"
            "\n============[2]============\nvdd_name:[ vdd_log ]\nvoltage:\n1000000 uV\n"
            "\nconsumers:\ndmc\n");
  // The names listed are also saved one per line, in the same order.
  EXPECT_EQ(board.read("/data/zy-m-file/vol/all_vdd.log"), "vdd_arm\nvdd_gpu\nvdd_log\n");
}

TEST(Voltage, SetChangesTheRegulatorOnTheBoard) {
  vb::Board board("vn4820");
  // Ids index the listing order: 1 is vdd_gpu and 2 is vdd_log. "abc" sets vdd_arm, so a
  // non-numeric id acts as 0. A voltage of 0 is accepted, while -5 and the ids 3 and -1 are
  // refused.
  struct Case {
    std::vector<std::string> words;  // after "-vol set"
    std::string out;
    const char* regulator;  // whose voltage changes, nullptr for none
    const char* voltage;
  } cases[] = {
      {{"1", "800000"}, "\nVoltage set success! Your set 800000 uV into vdd_gpu\n\n", "vdd_gpu",
       "800000\n"},
      {{"2", "0"}, "\nVoltage set success! Your set 0 uV into vdd_log\n\n", "vdd_log", "0\n"},
      {{"abc", "900000"}, "\nVoltage set success! Your set 900000 uV into vdd_arm\n\n", "vdd_arm",
       "900000\n"},
      {{"3", "900000"}, "\nERR:Voltage input Id illegality! Your input:3 ,Please input 0~2\n\n",
       nullptr, nullptr},
      {{"-1", "900000"}, "\nERR:Voltage input Id illegality! Your input:-1 ,Please input 0~2\n\n",
       nullptr, nullptr},
      {{"1", "-5"},
       "\nERR:Voltage input voltage illegality! Your input:-5 ,Please input larger than 0 \n\n",
       nullptr, nullptr},
  };
  // All cases share one board, so earlier sets persist. Each case compares against a snapshot
  // taken just before it, not against the board's first values.
  for (const Case& c : cases) {
    const std::string before[] = {voltage(board, "vdd_arm"), voltage(board, "vdd_gpu"),
                                  voltage(board, "vdd_log")};
    std::vector<std::string> words = {"-vol", "set"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    vb::Result r = board.zym(words);
    EXPECT_EQ(r.out, c.out) << c.words[0] << " " << c.words[1];
    const char* names[] = {"vdd_arm", "vdd_gpu", "vdd_log"};
    for (int i = 0; i < 3; ++i) {
      // Only the case's named regulator may change; a refused case (nullptr) must leave all three
      // as they were.
      bool changed = c.regulator != nullptr && std::string(names[i]) == c.regulator;
      EXPECT_EQ(voltage(board, names[i]), changed ? std::string(c.voltage) : before[i])
          << names[i] << " after " << c.words[0] << " " << c.words[1];
    }
  }
  // A regulator outside the vdd list keeps its voltage through every set.
  EXPECT_EQ(voltage(board, "vcc_io"), "3300000\n");
}

// Only "get" alone and "set id voltage" are valid; everything else prints the mismatch text with
// status 0. The bare "put" and "set" forms print no trailing line feed, while the others print
// one.
TEST(Voltage, WrongWordsAndCounts) {
  vb::Board board("vn4830");
  struct Case {
    std::vector<std::string> words;  // after "-vol"
    std::string out;
  } cases[] = {
      {{}, kMismatch + "\n"},
      {{"get", "extra"}, kMismatch + "\n"},
      {{"set", "1"}, kMismatch + "\n"},
      {{"put", "1", "800000"}, kMismatch + "\n"},
      {{"put"}, kMismatch},
      {{"set"}, kMismatch},
      {{"get", "1", "2", "3"}, kMismatch + "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"-vol"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    vb::Result r = board.zym(words);
    EXPECT_EQ(r.status, 0);
    // The word count identifies the failing case.
    EXPECT_EQ(r.out, c.out) << words.size();
  }
}

// Names vdd_x000 to vdd_x299 add 300 regulators. The error's range 0~254 shows the list stops at
// 255 entries, so id 255 is refused.
TEST(Voltage, AtMost255RegulatorsAreListed) {
  vb::Board board("vn4840");
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "vdd_x%03d", i);
    board.write(std::string("/d/regulator/") + name + "/voltage", "700000\n");
  }
  vb::Result r = board.zym({"-vol", "set", "255", "800000"});
  EXPECT_EQ(r.out, "\nERR:Voltage input Id illegality! Your input:255 ,Please input 0~254\n\n");
}

// With the regulator directory missing, "get" prints nothing. "set" reports the range 0~-1 because
// the count is zero, so even id 0 is refused.
TEST(Voltage, NoRegulators) {
  vb::Board board("vn4820");
  board.fault("missing", "/d/regulator");
  vb::Result r = board.zym({"-vol", "get"});
  EXPECT_EQ(r.out, "");
  r = board.zym({"-vol", "set", "0", "800000"});
  EXPECT_EQ(r.out, "\nERR:Voltage input Id illegality! Your input:0 ,Please input 0~-1\n\n");
}

}  // namespace
