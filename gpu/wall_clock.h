// Wall-clock arithmetic of the GPU tests.
#pragma once

#include <sys/time.h>

// Whole seconds times 1000 plus the microsecond difference divided by 1000
// (truncating toward zero).
inline long elapsed_ms(const timeval& start, const timeval& now) {
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_usec - start.tv_usec) / 1000L;
}
