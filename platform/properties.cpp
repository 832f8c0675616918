// Host stand-in for the platform's property service: one file per property
// in the board's store, holding the value without a line feed.
#include <cutils/properties.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board_store.h"

namespace {

// A key names one file in the store: refuse anything that could leave it.
bool valid_key(const char* key) {
  if (key == nullptr || key[0] == '\0' || std::strlen(key) >= 256) return false;
  return std::strchr(key, '/') == nullptr && std::strcmp(key, ".") != 0 &&
         std::strcmp(key, "..") != 0;
}

std::string key_path(const char* key) {
  return std::string(board_store::kPropertyDir) + "/" + key;
}

int copy_value(char* value, const char* text, size_t length) {
  if (length > PROPERTY_VALUE_MAX - 1) length = PROPERTY_VALUE_MAX - 1;
  std::memcpy(value, text, length);
  value[length] = '\0';
  return static_cast<int>(length);
}

int copy_default(char* value, const char* default_value) {
  if (default_value == nullptr) return copy_value(value, "", 0);
  return copy_value(value, default_value, std::strlen(default_value));
}

}  // namespace

extern "C" int property_get(const char* key, char* value, const char* default_value) {
  if (!valid_key(key)) return copy_default(value, default_value);
  FILE* f = std::fopen(key_path(key).c_str(), "rb");
  if (f == nullptr) return copy_default(value, default_value);
  char text[PROPERTY_VALUE_MAX];
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  // An empty property reads as unset, as on the platform.
  if (n == 0) return copy_default(value, default_value);
  return copy_value(value, text, n);
}

extern "C" int property_set(const char* key, const char* value) {
  if (!valid_key(key) || value == nullptr || !board_store::present()) return -1;
  size_t length = std::strlen(value);
  if (length > PROPERTY_VALUE_MAX - 1) return -1;
  FILE* f = std::fopen(key_path(key).c_str(), "wb");
  if (f == nullptr) return -1;
  bool ok = std::fwrite(value, 1, length, f) == length;
  return (std::fclose(f) == 0 && ok) ? 0 : -1;
}
