#include "logans/xml_depth.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Where a reading is: in element content, inside a tag or one of its
// quoted values, in a declaration ("<?...>", "<!...>") or one of its
// quoted values, in a comment or CDATA section, or skipping to the next
// '>' (an end tag, or a '<' read as no element).
enum Mode { kContent, kTag, kTagQuote1, kTagQuote2, kDecl, kDeclQuote1, kDeclQuote2, kComment, kCdata, kToGt, kModes };

// A reading may also be stepping over bytes it has already taken: the rest
// of a multi-byte character (up to 3) or of a mark ("<![CDATA[", 8).
constexpr int kSteps = 9;
constexpr int kStates = kModes * kSteps;

// Bytes that change some reading's mode, or may lead a UTF-8 character:
// between them every reading stays as it is.
struct Special {
  std::array<bool, 256> is{};
  Special() {
    for (unsigned char c : std::string_view("<>/'\"-]")) is[c] = true;
    for (int c = 0xC0; c < 256; ++c) is[c] = true;
  }
};
const Special kSpecial;

// How many bytes a character that `c` leads may have, as UTF-8 counts them.
int utf8_length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// The readings at one place of the text: for each mode and steps to go,
// the deepest nesting of a reading in that state, or -1 when none is.
class Readings {
 public:
  Readings() { depth_.fill(-1); }

  void add(Mode mode, int steps, long depth) {
    const int state = mode * kSteps + steps;
    if (depth_[state] < 0) live_.push_back(state);
    if (depth > depth_[state]) depth_[state] = depth;
  }

  // Whether every reading takes its next byte in a mode (none is stepping).
  bool all_in_mode() const {
    for (int state : live_)
      if (state % kSteps != 0) return false;
    return true;
  }

  template <typename F>
  void each(F f) const {
    for (int state : live_) f(static_cast<Mode>(state / kSteps), state % kSteps, depth_[state]);
  }

  void clear() {
    for (int state : live_) depth_[state] = -1;
    live_.clear();
  }

 private:
  std::array<long, kStates> depth_;
  std::vector<int> live_;
};

bool ascii_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

bool starts(std::string_view text, size_t at, std::string_view mark) { return text.compare(at, mark.size(), mark) == 0; }

}  // namespace

size_t xml_depth(const char* chars, size_t length, size_t limit) {
  const std::string_view text(chars, length);
  Readings a, b;
  Readings* now = &a;
  Readings* next = &b;
  now->add(kContent, 0, 0);
  long deepest = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (now->all_in_mode()) {
      while (i < text.size() && !kSpecial.is[static_cast<unsigned char>(text[i])]) ++i;
      if (i == text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char after = i + 1 < text.size() ? text[i + 1] : '\0';
    next->clear();
    now->each([&](Mode mode, int steps, long depth) {
      if (steps > 0) {
        next->add(mode, steps - 1, depth);
        return;
      }
      // Any byte that may lead a multi-byte character may swallow the
      // bytes that follow it; else it is one character.
      if (utf8_length(c) > 1) next->add(mode, utf8_length(c) - 1, depth);
      switch (mode) {
        case kContent:
          if (c != '<') break;
          if (after == '/') {
            next->add(kToGt, 1, depth > 0 ? depth - 1 : 0);
          } else if (starts(text, i, "<!--")) {
            next->add(kComment, 3, depth);
          } else if (starts(text, i, "<![CDATA[")) {
            next->add(kCdata, 8, depth);
          } else if (after == '!' || after == '?') {
            next->add(kDecl, 1, depth);
          } else {
            next->add(kTag, 0, depth + 1);
            if (depth + 1 > deepest) deepest = depth + 1;
            // Every reading opens an element before an ASCII name; before
            // anything else some skip to the next '>' instead.
            if (!ascii_name_start(after)) next->add(kToGt, 0, depth);
          }
          return;
        case kTag:
          if (c == '>') {
            next->add(kContent, 0, depth);
          } else if (c == '/' && after == '>') {
            next->add(kContent, 1, depth - 1);
          } else if (c == '\'' || c == '"') {
            next->add(c == '\'' ? kTagQuote1 : kTagQuote2, 0, depth);
          } else {
            break;
          }
          return;
        case kTagQuote1:
        case kTagQuote2:
          if (c != (mode == kTagQuote1 ? '\'' : '"')) break;
          next->add(kTag, 0, depth);
          return;
        case kDecl:
          if (c == '>') {
            next->add(kContent, 0, depth);
            return;
          }
          if (c == '\'' || c == '"') next->add(c == '\'' ? kDeclQuote1 : kDeclQuote2, 0, depth);
          break;
        case kDeclQuote1:
        case kDeclQuote2:
          if (c != (mode == kDeclQuote1 ? '\'' : '"')) break;
          next->add(kDecl, 0, depth);
          return;
        case kComment:
          if (!starts(text, i, "-->")) break;
          next->add(kContent, 2, depth);
          return;
        case kCdata:
          if (!starts(text, i, "]]>")) break;
          next->add(kContent, 2, depth);
          return;
        case kToGt:
          if (c != '>') break;
          next->add(kContent, 0, depth);
          return;
        case kModes:
          break;
      }
      next->add(mode, 0, depth);
    });
    std::swap(now, next);
    if (static_cast<size_t>(deepest) > limit) return limit + 1;
    ++i;
  }
  return static_cast<size_t>(deepest);
}
