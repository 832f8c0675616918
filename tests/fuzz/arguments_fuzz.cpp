// The command line: readArguments over the words of the input (split at NUL
// bytes) after the program name. Every line gives a code of the table and
// an extra word that is none or one of the words.
#include <algorithm>

#include "cli/arguments.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = split(input_text(data, size), '\0');
  words.insert(words.begin(), "zy-m");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  const char* word = "unset";
  const int code = readArguments(static_cast<int>(words.size()), argv.data(), &word);
  FUZZ_CHECK(code >= CMD_NONE && code <= CMD_SYS_SET_CPU_LOW_ALONE && code != 3 && code != 20);
  FUZZ_CHECK(word == nullptr || std::find(argv.begin() + 1, argv.end() - 1, word) != argv.end() - 1);
  return 0;
}
