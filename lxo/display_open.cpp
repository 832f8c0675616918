#include "lxo/display_open.h"

#include <errno.h>
#include <xf86drm.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Held from a file's open until it is settled as master or not.
std::mutex g_opening;

}  // namespace

int open_velnor() {
  const int fd = drmOpen("velnor", nullptr);
  if (fd < 0) {
    const int error = errno;
    std::fprintf(stderr, "failed to open velnor drm: %s\n", std::strerror(error));
    errno = error;
  }
  return fd;
}

int open_scene_device() {
  const std::lock_guard<std::mutex> lock(g_opening);
  return open_velnor();
}

int open_load_device() {
  const std::lock_guard<std::mutex> lock(g_opening);
  const int fd = open_velnor();
  // Not master (the scene's file or another program is): nothing to give up.
  if (fd >= 0) drmDropMaster(fd);
  return fd;
}
