#include "lxo/lxo_info.h"

#include <errno.h>
#include <xf86drm.h>

#include <cstdio>
#include <cstring>

#include "lxo/lxo_info_model.h"
#include "lxo/lxo_info_print.h"

void dump_lxo_info() {
  const int fd = drmOpen("velnor", nullptr);
  if (fd < 0) {
    std::fprintf(stderr, "failed to open velnor drm: %s\n", std::strerror(errno));
    return;
  }
  // Without these the driver hides the primary and cursor planes and the
  // atomic properties; they change nothing on the screen.
  drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
  drmSetClientCap(fd, DRM_CLIENT_CAP_ATOMIC, 1);
  lxo_resources* set = get_resources(fd);
  if (set != nullptr) {
    print_resources(fd, *set);
    free_resources(set);
  }
  drmClose(fd);
}
