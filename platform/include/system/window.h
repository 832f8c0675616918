// The native window a compositor layer offers to EGL and Vulkan.
#pragma once

#include <nativebase/nativebase.h>

enum {
  NATIVE_WINDOW_WIDTH = 0,
  NATIVE_WINDOW_HEIGHT = 1,
  NATIVE_WINDOW_FORMAT = 2,
};

typedef struct ANativeWindow {
  // Answers one of the NATIVE_WINDOW_* questions; 0 or a negative errno.
  int (*query)(const struct ANativeWindow* window, int what, int* value);
  // Host compositor: the X display connection and the window the layer is.
  void* host_display;
  unsigned long host_window;
} ANativeWindow;
