// The log search: rule texts (the input's first line-feed separated lines,
// up to a NUL byte) searched in a log (the rest), read in small pieces,
// and the automaton alone with few complete rows; both must find exactly
// the texts a plain substring search finds. The first two bytes choose the
// piece size and the rows' room.
#include <string_view>

#include "fuzz_input.h"
#include "logans/log_search.h"
#include "logans/multi_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t piece_bytes = 1 + data[0] % 64;
  const size_t row_bytes = static_cast<size_t>(data[1]) * 256;
  const std::string text = input_text(data + 2, size - 2);
  const size_t end = text.find('\0');
  if (end == std::string::npos) return 0;
  const std::string log = text.substr(end + 1);

  std::vector<LogRule> rules;
  std::vector<std::string_view> patterns;
  std::vector<bool> expected;
  for (const std::string& line : split(text.substr(0, end), '\n')) {
    // The rules file never yields an empty text.
    if (line.empty()) continue;
    rules.push_back({"", line, ""});
    expected.push_back(log.find(line) != std::string::npos);
  }
  for (const LogRule& rule : rules) patterns.push_back(rule.match_str);

  static InputFile file;
  file.hold(log);
  const RuleSearch search = search_log(rules, file.fd(), piece_bytes);
  FUZZ_CHECK(search.outcome == RuleSearch::Outcome::kSearched);
  std::vector<bool> found(rules.size(), false);
  for (size_t i : search.matched) found[i] = true;
  FUZZ_CHECK(found == expected);

  const MultiSearch automaton(patterns, row_bytes);
  FUZZ_CHECK(automaton.search(log.data(), log.size()) == expected);
  return 0;
}
