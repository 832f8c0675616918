// The regulator list file: its names (split in place at line feeds) and
// each name as one shell word, left bare only when every character is
// literal to the shell.
#include <cstring>

#include "common/shell.h"
#include "fuzz_input.h"
#include "sys/voltage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = input_text(data, size);
  VddList list;
  split_vdd_names(&text[0], &list);
  FUZZ_CHECK(list.count >= 0 && list.count <= kMaxVdd);
  for (int i = 0; i < list.count; ++i) {
    const char* name = list.names[i];
    FUZZ_CHECK(name >= text.c_str() && name < text.c_str() + text.size());
    FUZZ_CHECK(name[0] != '\0' && std::strchr(name, '\n') == nullptr);
    const std::string word = shell_word(name);
    if (word != name) FUZZ_CHECK(word.size() >= 2 && word.front() == '\'' && word.back() == '\'');
  }
  return 0;
}
