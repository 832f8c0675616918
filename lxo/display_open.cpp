#include "lxo/display_open.h"

#include <xf86drm.h>

#include <mutex>

namespace {

// Held from a file's open until it is settled as master or not.
std::mutex g_opening;

}  // namespace

int open_scene_device() {
  const std::lock_guard<std::mutex> lock(g_opening);
  return drmOpen("velnor", nullptr);
}

int open_load_device() {
  const std::lock_guard<std::mutex> lock(g_opening);
  const int fd = drmOpen("velnor", nullptr);
  // Not master (the scene's file or another program is): nothing to give up.
  if (fd >= 0) drmDropMaster(fd);
  return fd;
}
