// The bus-priority word rules and the reading of io_priority.txt.
#include <gtest/gtest.h>

#include <string>

#include "sys/io_priority.h"
#include "sys/io_qos.h"

namespace {

// An empty word reads as 0, and decimal digits read as their value, leading zeros included ("09"
// is 9). Letters, a sign or a leading space give -1, and a number too large for int gives
// 2147483647.
TEST(QosNumber, EmptyDigitsAndOtherWords) {
  struct Case {
    const char* word;
    int value;
  } cases[] = {
      {"", 0},    {"0", 0},       {"4", 4},   {"09", 9},          {"x", -1},
      {"1a", -1}, {"-1", -1},     {" 1", -1}, {"+2", -1},         {"99999999999999999999", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(qos_number(c.word), c.value) << '"' << c.word << '"';
}

// The priority is the low two bits of the hex value after the address. For example 0x5 gives 1,
// 0xf gives 3, and 0xa and 0x6 both give 2. A "0x" prefix is accepted. A missing or non-hex value
// gives -1.
TEST(ReadingPriority, TakesTheLowFieldOfTheFourthField) {
  struct Case {
    const char* entry;
    int priority;
  } cases[] = {
      {"[4]:  vio2_tqa_r_qos: ffad0808:  00000005\n", 1},
      {"[0]:       gpu_r_qos: ffaa0008:  0000000f\n", 3},
      {"[2]: lxo: ffad0008:  0000000a", 2},
      {"[1]: lxo: 0xffad0008: 0x6", 2},
      // The reading is missing: no value, whatever follows.
      {"[0]:       gpu_r_qos: ", -1},
      {"[7]:          cci_m0: ffa50008:", -1},
      {"[7]:          cci_m0: ffa50008:  cc_not_hex\n", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(reading_priority(c.entry), c.priority) << c.entry;
}

// Entries are cut at each "[i]:" label, so entry 1 ends where "[2]:" begins. Five entries are
// asked for but the text has four labels, so entry 4 comes back and reads -1.
TEST(SplitReadings, AFailedReadingDoesNotShiftTheOthers) {
  // io printed nothing for master 1, so its label line has no line feed and
  // master 2's label follows on the same line.
  std::string text =
      "[0]:       gpu_r_qos: ffaa0008:  00000005\n"
      "[1]:          cci_m0: [2]:          cci_m1: ffad8008:  0000000a\n"
      "[3]:        cpu_qos: ffa80008:  0000000f\n";
  std::vector<std::string> entries = split_readings(text, 5);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[1], "[1]:          cci_m0: ");
  const int expected[] = {1, -1, 2, 3, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reading_priority(entries[i]), expected[i]) << i;
}

// Labels run to [11], so entry 1 must start at "[1]:" and must not reach into "[10]". Each value i
// % 4 is also its own priority.
TEST(SplitReadings, TwoDigitLabelsAreNotTakenForOneDigitOnes) {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    text += "[" + std::to_string(i) + "]: m: a:  0000000" + std::to_string(i % 4) + "\n";
  }
  std::vector<std::string> entries = split_readings(text, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(reading_priority(entries[i]), i % 4) << entries[i];
  EXPECT_EQ(entries[1].rfind("[1]:", 0), 0u);
  EXPECT_EQ(entries[1].find("[10]"), std::string::npos);
}

}  // namespace
