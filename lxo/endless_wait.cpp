#include "lxo/endless_wait.h"

#include <unistd.h>

#include <cstdio>

void wait_forever() {
  // What was printed must not wait in a buffer for an exit that never comes.
  std::fflush(stdout);
  // Sleeps in the kernel; a handled signal only wakes it to sleep again.
  for (;;) pause();
}
