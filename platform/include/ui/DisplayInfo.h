// Size and orientation of a display (platform levels before 29).
#pragma once

#include <cstdint>

namespace android {

enum {
  DISPLAY_ORIENTATION_0 = 0,
  DISPLAY_ORIENTATION_90 = 1,
  DISPLAY_ORIENTATION_180 = 2,
  DISPLAY_ORIENTATION_270 = 3,
};

struct DisplayInfo {
  uint32_t w = 0;
  uint32_t h = 0;
  uint8_t orientation = DISPLAY_ORIENTATION_0;
};

}  // namespace android
