// The host allocator's buffer handle: what a graphic buffer's native handle
// carries, for the allocator that fills it and the libraries that read it
// (EGL's image import, the accelerator library).
#pragma once

// data[0] is the descriptor of the buffer's memory (a memfd, mapped
// shared); the integers after it are these, in this order.
enum GrallocHandleInt {
  GRALLOC_HANDLE_WIDTH,
  GRALLOC_HANDLE_HEIGHT,
  GRALLOC_HANDLE_STRIDE,  // pixels from one row to the next
  GRALLOC_HANDLE_FORMAT,
  GRALLOC_HANDLE_USAGE,
  GRALLOC_HANDLE_SIZE,    // bytes of memory behind the descriptor
  GRALLOC_HANDLE_INT_COUNT,
};

// Descriptors at the start of data[].
constexpr int kGrallocHandleFdCount = 1;
