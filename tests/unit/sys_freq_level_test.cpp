// Choosing the fixed frequency of a -sys-set level from a node's list, and
// reading a clock rate from a clock-summary row.
#include <gtest/gtest.h>

#include "common/work_dirs.h"
#include "sys/clk_summary.h"
#include "sys/freq_level.h"

namespace {

TEST(FreqLevel, ListEntriesAreTheNodesNumbers) {
  EXPECT_EQ(freq_entries("200000000 297000000  400000000\n"),
            (std::vector<unsigned long>{200000000, 297000000, 400000000}));
  EXPECT_TRUE(freq_entries("\n").empty());
  EXPECT_EQ(freq_entries("4000000000 1"), (std::vector<unsigned long>{4000000000ul, 1}));
}

TEST(FreqLevel, DevfreqAndCpufreqLevelsPickTheirEntries) {
  const std::vector<unsigned long> ascending = freq_entries("200000000 300000000 400000000 600000000 800000000");
  const std::vector<unsigned long> descending = freq_entries("800000000 600000000 400000000 200000000");
  const std::vector<unsigned long> two = freq_entries("400000000 800000000");
  const std::vector<unsigned long> cpu = freq_entries("408000 600000 816000 1008000 1200000");
  struct Case {
    const std::vector<unsigned long>* list;
    int level;
    unsigned long devfreq, cpufreq;
  };
  const Case cases[] = {
      {&ascending, 0, 200000000, 200000000},   // gpu low: lowest / cpu: first
      {&descending, 0, 200000000, 800000000},  // lowest, wherever it is
      {&ascending, 1, 300000000, 300000000},   // second entry (cpu low)
      {&ascending, 2, 400000000, 400000000},   // gpu mid: third entry
      {&descending, 2, 400000000, 400000000},
      {&ascending, 3, 200000000, 600000000},   // devfreq: first; cpu mid: fourth
      {&cpu, 3, 408000, 1008000},
      {&ascending, 4, 200000000, 200000000},   // any other level: first entry
      {&ascending, -1, 200000000, 200000000},
      {&two, 2, 0, 0},                         // past the end: 0
      {&two, 3, 400000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", first entry " << (*c.list)[0]);
    EXPECT_EQ(devfreq_level_value(*c.list, c.level), c.devfreq);
    EXPECT_EQ(cpufreq_level_value(*c.list, c.level), c.cpufreq);
  }
}

TEST(FreqLevel, LowestLooksAtTheFirstSevenNonZeroEntriesUnsigned) {
  EXPECT_EQ(devfreq_level_value(freq_entries("7 6 5 4 3 2 1"), 0), 1u);
  EXPECT_EQ(devfreq_level_value(freq_entries("7 6 5 4 3 2 8 1"), 0), 2u);  // the 8th is not looked at
  EXPECT_EQ(devfreq_level_value(freq_entries("500 0 300"), 0), 300u);      // zeros are skipped
  EXPECT_EQ(devfreq_level_value(freq_entries("4000000000 3000000000"), 0), 3000000000ul);
  EXPECT_EQ(devfreq_level_value(freq_entries(""), 0), 0u);
}

TEST(ClkSummary, RateIsTheFourthFieldOrTheFifthOnKernel419) {
  const char row[] = "ddrphy 1 1 0 800000000 0 50000\n";
  EXPECT_EQ(clk_row_rate(row, 5), 800000000);
  EXPECT_EQ(clk_row_rate(row, 4), 0);
  EXPECT_EQ(clk_row_rate("aclk_gpu   1  1  500000000  0 0\nclk_gpu 1 1 2 3", 4), 500000000);
  EXPECT_EQ(clk_row_rate("aclk_gpu 1 1", 4), 0);  // a short row reads nothing
  EXPECT_EQ(clk_rate_field_for(true), 5);
  EXPECT_EQ(clk_rate_field_for(false), 4);
}

}  // namespace
