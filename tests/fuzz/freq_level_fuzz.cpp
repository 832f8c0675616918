// An available-frequencies list: the entries read from the input and the
// value every level picks, which is 0 or one of the entries.
#include <algorithm>

#include "fuzz_input.h"
#include "sys/freq_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = input_text(data, size);
  const std::vector<unsigned long> entries = freq_entries(text.c_str());
  auto listed = [&entries](unsigned long value) {
    return value == 0 || std::find(entries.begin(), entries.end(), value) != entries.end();
  };
  for (int level = -1; level <= 4; ++level) {
    FUZZ_CHECK(listed(devfreq_level_value(entries, level)));
    FUZZ_CHECK(listed(cpufreq_level_value(entries, level)));
  }
  return 0;
}
