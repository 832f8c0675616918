// The native buffer record shared by the allocator, the compositor and EGL.
#pragma once

#include <cutils/native_handle.h>
#include <stdint.h>

typedef struct ANativeWindowBuffer {
  int width;
  int height;
  int stride;  // row length in pixels
  int format;
  uint64_t usage;
  buffer_handle_t handle;
} ANativeWindowBuffer;
