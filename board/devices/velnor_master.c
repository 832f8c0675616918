/* DRM master: the one open file of the device that may change what it
 * shows. As in the kernel, the first file opened while there is no master
 * becomes it (velnor_state.c), and stops being it when it is closed or
 * drops it; another file then takes it only by asking. The board's
 * programs run as root, so SET_MASTER needs no more than a free seat. */
#include <errno.h>

#include "velnor.h"

int vn_is_master(const struct vn_state* s, uint32_t file) { return s->master == file + 1; }

int vn_set_master(struct vn_state* s, uint32_t file, void* arg) {
  (void)arg;
  if (vn_is_master(s, file)) return 0;
  if (s->master != 0) return -EBUSY;
  s->master = file + 1;
  return 0;
}

int vn_drop_master(struct vn_state* s, uint32_t file, void* arg) {
  (void)arg;
  if (!vn_is_master(s, file)) return -EINVAL;
  s->master = 0;
  return 0;
}
