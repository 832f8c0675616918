// The drawing side of a compositor layer: a native window.
#pragma once

#include <system/window.h>
#include <utils/RefBase.h>

namespace android {

class Surface : public ANativeWindow, public RefBase {
 public:
  Surface(void* display, unsigned long window, int format, int width, int height);

 private:
  static int hook_query(const ANativeWindow* window, int what, int* value);
  int format_;
  int width_;
  int height_;
};

}  // namespace android
