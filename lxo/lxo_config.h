// The display test's records: one window (a plane placement) and one
// buffer to create for it.
#pragma once

#include <cstdint>

constexpr int kFormatTextSize = 5;  // four characters and a NUL
constexpr int kFilePathSize = 256;  // at most 255 characters and a NUL

struct win_cfg {
  uint32_t win_id;   // 0-3: the kind of plane wanted
  uint32_t crtc_id;  // window 0 only: a CRTC that may be switched on
  uint32_t src_x, src_y, src_w, src_h;  // inside the buffer, pixels
  uint32_t dst_x, dst_y, dst_w, dst_h;  // on the screen, pixels
  uint32_t zpos;
  char format_str[kFormatTextSize];
  uint32_t fourcc;
};

struct file_cfg {
  char path[kFilePathSize];  // raw frame to load; empty: SMPTE bars
  uint32_t width, height;    // 0: missing
  char format_str[kFormatTextSize];
  uint32_t fourcc;
};
