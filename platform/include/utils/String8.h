// The platform's 8-bit string.
#pragma once

#include <string>

namespace android {

class String8 {
 public:
  String8() = default;
  // A null pointer gives an empty string; other text is copied.
  explicit String8(const char* text) : text_(text != nullptr ? text : "") {}
  // Both accessors return the same buffer.
  const char* string() const { return text_.c_str(); }
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace android
