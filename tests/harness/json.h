// A small JSON reader for tests that check the output of JSON-speaking
// tools (drm_info -j).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vb {

class Json {
 public:
  enum Kind { Null, Bool, Number, String, Array, Object };

  // Parses a whole document; throws std::runtime_error on malformed text.
  static Json parse(const std::string& text);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Null; }
  // Numbers as written (drm_info's are integers, up to 64 bits).
  int64_t integer() const;
  uint64_t unsignedInteger() const;
  bool boolean() const { return boolean_; }
  const std::string& text() const { return text_; }
  // Array items and object members; empty for other kinds.
  const std::vector<Json>& items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
  size_t size() const { return kind_ == Array ? items_.size() : members_.size(); }
  // Member by name, item by position; throws std::out_of_range when absent.
  const Json& operator[](const std::string& name) const;
  const Json& operator[](size_t index) const;
  bool has(const std::string& name) const;

 private:
  friend class JsonParser;
  Kind kind_ = Null;
  bool boolean_ = false;
  std::string text_;  // strings, and numbers as written
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace vb
