/* Entry points of the display device for the interposer: open files of
 * this process, and requests dispatched to their handlers with the shared
 * state locked. */
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "devices.h"
#include "velnor.h"

/* Open files of the device in this process (changed under the state lock). */
#define MAX_OPEN 64
/* Each entry ties a descriptor of this process to the lock_fd and shared-state slot that
   vn_file_open returned. Entries stay packed in [0, g_open_count), and a removal moves the last
   entry into the hole, so the order is not kept. */
static struct {
  int fd, lock_fd;
  uint32_t slot;
} g_open[MAX_OPEN];
static int g_open_count;

/* Linear search that returns the index of the first entry holding fd, or -1. Callers hold the
   state lock, because the table changes only under it. */
static int find_open(int fd) {
  for (int i = 0; i < g_open_count; ++i)
    if (g_open[i].fd == fd) return i;
  return -1;
}

int velnor_open(int fd, int flags) {
  struct vn_state* s = vn_lock();
  if (s == NULL) return -1;
  /* When the table is full, no slot is requested and slot stays -1. Of the open flags, only
     O_CLOEXEC is passed on to the new slot's lock descriptor. */
  int lock_fd = -1, slot = g_open_count < MAX_OPEN ? vn_file_open(s, &lock_fd, flags & O_CLOEXEC) : -1;
  if (slot >= 0) g_open[g_open_count++] = (typeof(g_open[0])){fd, lock_fd, (uint32_t)slot};
  /* errno is captured before vn_unlock so that the unlock cannot overwrite it, and it is restored
     just before returning. */
  int err = g_open_count >= MAX_OPEN ? EMFILE : errno;
  vn_unlock();
  errno = err;
  return slot >= 0 ? 0 : -1;
}

/* An fd that is not in the table changes nothing. The slot is released in the shared state under
   the lock, while lock_fd is closed only after vn_unlock. */
void velnor_close(int fd) {
  struct vn_state* s = vn_lock();
  if (s == NULL) return;
  int i = find_open(fd);
  int lock_fd = -1;
  if (i >= 0) {
    vn_file_release(s, g_open[i].slot);
    lock_fd = g_open[i].lock_fd;
    /* Swap-remove: the last entry fills slot i. When i is already the last entry, it is copied
       onto itself and only the count drops. */
    g_open[i] = g_open[--g_open_count];
  }
  vn_unlock();
  if (lock_fd >= 0) close(lock_fd);
}

/* Each handler gets the state, the caller's file slot and the raw argument, and returns 0 or a
   negative errno value. */
static const struct {
  unsigned long request;
  vn_handler handler;
} kRequests[] = {
    {DRM_IOCTL_VERSION, vn_version},
    {DRM_IOCTL_GET_UNIQUE, vn_get_unique},
    {DRM_IOCTL_GET_CAP, vn_get_cap},
    {DRM_IOCTL_SET_CLIENT_CAP, vn_set_client_cap},
    {DRM_IOCTL_GEM_CLOSE, vn_gem_close},
    {DRM_IOCTL_PRIME_HANDLE_TO_FD, vn_prime_handle_to_fd},
    {DRM_IOCTL_MODE_GETRESOURCES, vn_get_resources},
    {DRM_IOCTL_MODE_GETCRTC, vn_get_crtc},
    {DRM_IOCTL_MODE_SETCRTC, vn_set_crtc},
    {DRM_IOCTL_MODE_GETENCODER, vn_get_encoder},
    {DRM_IOCTL_MODE_GETCONNECTOR, vn_get_connector},
    {DRM_IOCTL_MODE_GETPROPERTY, vn_get_property},
    {DRM_IOCTL_MODE_GETPROPBLOB, vn_get_prop_blob},
    {DRM_IOCTL_MODE_CREATEPROPBLOB, vn_create_blob},
    {DRM_IOCTL_MODE_DESTROYPROPBLOB, vn_destroy_blob},
    {DRM_IOCTL_MODE_GETFB, vn_get_fb},
    {DRM_IOCTL_MODE_GETFB2, vn_get_fb2},
    {DRM_IOCTL_MODE_ADDFB2, vn_add_fb2},
    {DRM_IOCTL_MODE_RMFB, vn_rm_fb},
    {DRM_IOCTL_MODE_CREATE_DUMB, vn_create_dumb},
    {DRM_IOCTL_MODE_MAP_DUMB, vn_map_dumb},
    {DRM_IOCTL_MODE_DESTROY_DUMB, vn_destroy_dumb},
    {DRM_IOCTL_MODE_GETPLANERESOURCES, vn_get_plane_resources},
    {DRM_IOCTL_MODE_GETPLANE, vn_get_plane},
    {DRM_IOCTL_MODE_OBJ_GETPROPERTIES, vn_obj_get_properties},
    {DRM_IOCTL_MODE_ATOMIC, vn_atomic},
    {DRM_IOCTL_SET_MASTER, vn_set_master},
    {DRM_IOCTL_DROP_MASTER, vn_drop_master},
};

int velnor_ioctl(int fd, unsigned long request, void* arg) {
  vn_handler handler = NULL;
  /* The loop does not stop at a match, so the last matching row wins; since each code is listed
     once, that is the only match. */
  for (size_t i = 0; i < sizeof kRequests / sizeof kRequests[0]; ++i)
    if (kRequests[i].request == request) handler = kRequests[i].handler;
  if (handler == NULL) {
    /* An unlisted request of the DRM ioctl type fails with EINVAL, and any other request fails
       with ENOTTY. */
    errno = _IOC_TYPE(request) == DRM_IOCTL_BASE ? EINVAL : ENOTTY;
    return -1;
  }
  /* A request that encodes a nonzero argument size but passes a NULL arg fails with EFAULT before
     the lock is taken. */
  if (arg == NULL && _IOC_SIZE(request) != 0) {
    errno = EFAULT;
    return -1;
  }
  struct vn_state* s = vn_lock();
  if (s == NULL) return -1;
  int i = find_open(fd);
  int result = i >= 0 ? handler(s, g_open[i].slot, arg) : -EBADF;
  vn_unlock();
  /* A negative handler result becomes errno with a -1 return, and any other result is reported as
     0. */
  if (result < 0) {
    errno = -result;
    return -1;
  }
  return 0;
}

void* velnor_mmap(void* addr, size_t length, int prot, int flags, int fd, uint64_t offset) {
  struct vn_state* s = vn_lock();
  if (s == NULL) return MAP_FAILED;
  int i = find_open(fd);
  /* errno is preset so that an unknown fd reports EBADF. When vn_map_buffer fails, its own errno
     replaces it, and the value is carried across vn_unlock. */
  errno = EBADF;
  void* map = i >= 0 ? vn_map_buffer(s, g_open[i].slot, addr, length, prot, flags, offset) : MAP_FAILED;
  int err = errno;
  vn_unlock();
  errno = err;
  return map;
}
