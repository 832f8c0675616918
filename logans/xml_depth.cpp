#include "logans/xml_depth.h"

#include <cstring>
#include <string_view>

namespace {

// Where `mark` ends, searching from `from`; `end` when it does not occur.
size_t after(std::string_view text, size_t from, std::string_view mark) {
  size_t at = text.find(mark, from);
  return at == std::string_view::npos ? text.size() : at + mark.size();
}

// The end of the tag opened at `from`, past its '>'; quoted attribute values
// may hold '>'.
size_t tag_end(std::string_view text, size_t from, bool* empty) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *empty = text[i - 1] == '/';
      return i + 1;
    }
  }
  return text.size();
}

bool starts(std::string_view text, size_t at, std::string_view mark) { return text.compare(at, mark.size(), mark) == 0; }

// Whether an element's name may begin at `at`: the parser takes a letter,
// '_' or any byte of a multi-byte character.
bool name_start(std::string_view text, size_t at) {
  if (at >= text.size()) return false;
  unsigned char c = static_cast<unsigned char>(text[at]);
  return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

size_t xml_depth(const char* chars, size_t length, size_t limit) {
  const std::string_view text(chars, length);
  size_t depth = 0, deepest = 0;
  size_t i = 0;
  while (i < text.size()) {
    const void* lt = std::memchr(text.data() + i, '<', text.size() - i);
    if (lt == nullptr) break;
    i = static_cast<size_t>(static_cast<const char*>(lt) - text.data());
    if (starts(text, i, "<!--")) {
      i = after(text, i + 4, "-->");
    } else if (starts(text, i, "<![CDATA[")) {
      i = after(text, i + 9, "]]>");
    } else if (starts(text, i, "</")) {
      if (depth > 0) --depth;
      i = after(text, i + 2, ">");
    } else if (starts(text, i, "<!") || starts(text, i, "<?") || !name_start(text, i + 1)) {
      i = after(text, i + 1, ">");
    } else {
      bool empty = false;
      i = tag_end(text, i + 1, &empty);
      if (!empty && ++depth > deepest) {
        deepest = depth;
        if (deepest > limit) return deepest;
      }
    }
  }
  return deepest;
}
