// A display's active configuration and state (platform level 29 on).
#pragma once

#include <cstdint>

namespace android {

namespace ui {

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
};

enum Rotation { ROTATION_0 = 0, ROTATION_90 = 1, ROTATION_180 = 2, ROTATION_270 = 3 };

struct DisplayState {
  Rotation orientation = ROTATION_0;
};

}  // namespace ui

struct DisplayConfig {
  ui::Size resolution;
};

}  // namespace android
