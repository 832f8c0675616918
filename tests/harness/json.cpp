/*
 * Parses JSON text by recursive descent into Json values, which JsonParser fills in directly as a
 * friend. JsonParser keeps a reference to the input and a byte offset into it. document() reads
 * one value and fails if anything other than whitespace follows it. parse() chooses the kind of
 * value from its first character and calls itself for nested values. The Json accessors below
 * search members and items in the order they were parsed.
 */
#include "harness/json.h"

#include <cstdlib>
#include <stdexcept>

namespace vb {

class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : text_(text) {}

  Json document() {
    Json value = parse();
    skipSpace();
    if (pos_ != text_.size()) fail("text after the document");
    return value;
  }

 private:
  // Every error names the offset it was found at, for example "JSON: expected ':' at offset 12".
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
  }

  // Only these four characters count as whitespace, the same four that JSON allows.
  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Skips whitespace first, so callers can test for punctuation without skipping it themselves.
  bool take(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail(std::string("expected '") + c + "'");
  }

  // Does not skip whitespace, because parse() has already done so; when the text is shorter than
  // the word, compare() sees a mismatch.
  bool word(const char* w) {
    const std::string s(w);
    if (text_.compare(pos_, s.size(), s) != 0) return false;
    pos_ += s.size();
    return true;
  }

  std::string string() {
    expect('"');
    std::string out;
    // The loop stops at the first quote that is not escaped, since an escaped quote is consumed by
    // the default case. Text that ends before a closing quote is caught by the expect below.
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          // Only the ASCII range occurs in the outputs read here.
          out += static_cast<char>(std::strtol(text_.substr(pos_, 4).c_str(), nullptr, 16));
          pos_ += 4;
          break;
        }
        default: out += e;
      }
    }
    expect('"');
    return out;
  }

  Json parse() {
    skipSpace();
    if (pos_ >= text_.size()) fail("unexpected end");
    Json v;
    const char c = text_[pos_];
    if (c == '{') {
      v.kind_ = Json::Object;
      ++pos_;
      if (take('}')) return v;
      do {
        skipSpace();
        std::string name = string();
        expect(':');
        // Members keep their order and duplicates are all kept; operator[] returns the first
        // match.
        v.members_.emplace_back(name, parse());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      v.kind_ = Json::Array;
      ++pos_;
      if (take(']')) return v;
      do v.items_.push_back(parse());
      while (take(','));
      expect(']');
    } else if (c == '"') {
      v.kind_ = Json::String;
      v.text_ = string();
    } else if (word("true") || word("false")) {
      v.kind_ = Json::Bool;
      // pos_ is now just past the word, and "true" is the only word ending in "ue" ("false" ends
      // in "se").
      v.boolean_ = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
    } else if (word("null")) {
      v.kind_ = Json::Null;
    } else {
      // Takes the longest run of number characters without checking its shape, so "1.5e3" is
      // stored as written.
      const size_t start = pos_;
      while (pos_ < text_.size() && std::string("+-0123456789.eE").find(text_[pos_]) != std::string::npos) ++pos_;
      if (pos_ == start) fail("unexpected character");
      v.kind_ = Json::Number;
      v.text_ = text_.substr(start, pos_ - start);
    }
    return v;
  }

  const std::string& text_;
  size_t pos_ = 0;
};

Json Json::parse(const std::string& text) { return JsonParser(text).document(); }

int64_t Json::integer() const {
  if (kind_ != Number) throw std::runtime_error("JSON: not a number");
  // strtoll stops at the first character that is not a digit, so "1.5" reads as 1.
  return std::strtoll(text_.c_str(), nullptr, 10);
}

uint64_t Json::unsignedInteger() const {
  if (kind_ != Number) throw std::runtime_error("JSON: not a number");
  return std::strtoull(text_.c_str(), nullptr, 10);
}

const Json& Json::operator[](const std::string& name) const {
  for (const auto& m : members_)
    if (m.first == name) return m.second;
  throw std::out_of_range("JSON: no member " + name);
}

// at() throws std::out_of_range, the same exception as a missing member.
const Json& Json::operator[](size_t index) const { return items_.at(index); }

bool Json::has(const std::string& name) const {
  for (const auto& m : members_)
    if (m.first == name) return true;
  return false;
}

}  // namespace vb
