// The io_priority.txt listing: split into the masters' entries (the first
// byte gives their number) and each entry's priority, -1 (no value) or
// 0 to 3.
#include "fuzz_input.h"
#include "sys/io_priority.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int count = data[0] % 16;
  const std::vector<std::string> entries = split_readings(input_text(data + 1, size - 1), count);
  FUZZ_CHECK(entries.size() == static_cast<size_t>(count));
  for (int io = 0; io < count; ++io) {
    const std::string label = "[" + std::to_string(io) + "]:";
    FUZZ_CHECK(entries[io].empty() || entries[io].compare(0, label.size(), label) == 0);
    const int priority = reading_priority(entries[io]);
    FUZZ_CHECK(priority >= -1 && priority <= 3);
  }
  return 0;
}
