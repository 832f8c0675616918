// The log analysis rules file: read_rules over the input as the file.
// Every rule taken has a text to search for.
#include "fuzz_input.h"
#include "logans/log_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile file;
  file.hold(input_text(data, size));
  std::vector<LogRule> rules;
  if (read_rules(file.path(), &rules)) {
    for (const LogRule& rule : rules) FUZZ_CHECK(!rule.match_str.empty());
  } else {
    FUZZ_CHECK(rules.empty());
  }
  return 0;
}
