#include "lxo/window_buffer_args.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lxo/formats.h"

namespace {

constexpr int kEinval = -22;

// A stacking position written as a decimal number: truncated toward zero,
// negative or not a number gives 0, beyond 32 bits the largest value.
uint32_t to_zpos(double value) {
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(value);
}

// Looks the format text up; an unknown name is reported.
int set_fourcc(const char* format, uint32_t* fourcc) {
  *fourcc = util_format_fourcc(format);
  if (*fourcc == 0) {
    std::fprintf(stderr, "unknown format %s\n", format);
    return kEinval;
  }
  return 0;
}

}  // namespace

uint32_t read_u32(const char* text, char** end) {
  // strtoul with a 32-bit unsigned long: a magnitude beyond 32 bits gives
  // the largest value whatever the sign; a negative number is its
  // magnitude negated modulo 2^32 ("-5" is 4294967291).
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) {
    *end = const_cast<char*>(text);  // no number: nothing read
    return 0;
  }
  errno = 0;
  const unsigned long long magnitude = std::strtoull(p, end, 10);
  if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
  const uint32_t value = static_cast<uint32_t>(magnitude);
  return negative ? 0u - value : value;
}

int parse_win(win_cfg* window, const char* text) {
  uint32_t* const fields[] = {&window->win_id, &window->crtc_id, &window->src_x, &window->src_y,
                              &window->src_w,  &window->src_h,   &window->dst_x, &window->dst_y,
                              &window->dst_w,  &window->dst_h};
  static const char kSeparators[] = "@:,,,:,,,";
  const char* p = text;
  for (int i = 0; i < 10; ++i) {
    char* end;
    *fields[i] = read_u32(p, &end);
    if (i < 9 && *end != kSeparators[i]) return kEinval;
    p = i < 9 ? end + 1 : end;
  }
  // The commit sends the source rectangle in 16.16 fixed point, 32 bits.
  constexpr uint32_t kSourceLimit = UINT32_MAX >> 16;
  if (window->src_x > kSourceLimit || window->src_y > kSourceLimit || window->src_w > kSourceLimit ||
      window->src_h > kSourceLimit) {
    std::fprintf(stderr, "source %u,%u,%u,%u: a plane's source is at most %u pixels each way\n", window->src_x,
                 window->src_y, window->src_w, window->src_h, kSourceLimit);
    return kEinval;
  }
  window->zpos = 0;
  if (*p == '#') {
    char* end;
    window->zpos = to_zpos(std::strtod(p + 1, &end));
    p = end;
  }
  if (*p == '@') {
    if (std::strlen(p + 1) != 4) return kEinval;
    std::memcpy(window->format_str, p + 1, 5);
  } else {
    std::memcpy(window->format_str, "XR24", 5);
  }
  return set_fourcc(window->format_str, &window->fourcc);
}

int parse_file(file_cfg* buffer, const char* text) {
  *buffer = file_cfg{};  // a later -f replaces the whole record
  char* end;
  buffer->width = read_u32(text, &end);
  if (*end != 'x') return kEinval;
  buffer->height = read_u32(end + 1, &end);
  const char* p = end;
  if (*p == '@') {
    std::strncpy(buffer->format_str, p + 1, 4);
    buffer->format_str[4] = '\0';
    p += 5;
  } else {
    std::memcpy(buffer->format_str, "XR24", 5);
  }
  if (set_fourcc(buffer->format_str, &buffer->fourcc) != 0) return kEinval;
  // A known format name is four characters long, so p is still inside text.
  if (*p == '#') {
    const char* path = p + 1;
    const size_t length = std::strlen(path);
    if (length >= sizeof buffer->path) {
      std::fprintf(stderr, "file path too long: %zu characters, at most %zu\n", length, sizeof buffer->path - 1);
      return kEinval;
    }
    std::memcpy(buffer->path, path, length + 1);
    std::fprintf(stderr, "file path = %s \n", buffer->path);
  }
  return 0;
}
