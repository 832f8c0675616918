#include "lxo/lxo_info.h"

#include <xf86drm.h>

#include "lxo/display_open.h"
#include "lxo/lxo_info_model.h"
#include "lxo/lxo_info_print.h"

void dump_lxo_info() {
  const int fd = open_velnor();
  if (fd < 0) return;
  // Without these the driver hides the primary and cursor planes and the
  // atomic properties; they change nothing on the screen.
  drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
  drmSetClientCap(fd, DRM_CLIENT_CAP_ATOMIC, 1);
  lxo_resources* set = get_resources(fd);
  if (set != nullptr) {
    print_resources(*set);
    free_resources(set);
  }
  drmClose(fd);
}
