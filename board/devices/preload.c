/* Preloaded (LD_PRELOAD) into every program of the board's view: opens of
 * the board's emulated device nodes succeed with a placeholder descriptor,
 * and ioctl and mmap on such descriptors go to the device's row of
 * kDevices. Everything else passes through to the C library. */
#define _GNU_SOURCE
/* Both the functions and their 64-bit-offset twins (open64, mmap64...) are
 * defined here by name: a build with 64-bit offsets by default (armhf) would
 * make the headers rename the first into the second. */
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "devices.h"

static const struct emulated_device kDevices[] = {
    {"tqa", TQA_MAJOR, NULL, NULL, tqa_ioctl, NULL},
    {"velnor", VELNOR_MAJOR, velnor_open, velnor_close, velnor_ioctl, velnor_mmap},
};

#define DEVICE_COUNT (sizeof kDevices / sizeof kDevices[0])
#define MAX_FDS 4096

/* Device of each emulated descriptor: its row + 1, 0 for other descriptors. */
static unsigned char fd_device[MAX_FDS];

/* The C library's function of that name, looked up once. */
#define NEXT(name)                                                       \
  ({                                                                     \
    static __typeof__(&name) next_##name;                                \
    if (next_##name == NULL) next_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name); \
    next_##name;                                                         \
  })

/* A descriptor closed without close() (dup2 over it, close_range, the C
 * library's own closes) may come back as another file: only a placeholder
 * still stands for a device. */
static const struct emulated_device* device_of_fd(int fd) {
  if (fd < 0 || fd >= MAX_FDS || fd_device[fd] == 0) return NULL;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || !(flags & O_PATH)) {
    fd_device[fd] = 0;
    return NULL;
  }
  return &kDevices[fd_device[fd] - 1];
}

/* The row of the emulated device whose character node `path` is, or -1. */
static int emulated_node(int dirfd, const char* path) {
  struct stat st;
  if (fstatat(dirfd, path, &st, 0) != 0 || !S_ISCHR(st.st_mode)) return -1;
  for (unsigned i = 0; i < DEVICE_COUNT; ++i)
    if (major(st.st_rdev) == kDevices[i].major) return (int)i;
  return -1;
}

/* A character node of an emulated device is opened as a placeholder
 * (O_PATH) that stands for the device. */
static int open_placeholder(int row, int dirfd, const char* path, int flags) {
  int (*real_openat)(int, const char*, int, ...) = NEXT(openat);
  int fd = real_openat(dirfd, path, O_PATH | (flags & O_CLOEXEC));
  if (fd < 0) return fd;
  if (fd >= MAX_FDS) {
    NEXT(close)(fd);
    errno = EMFILE;
    return -1;
  }
  const struct emulated_device* device = &kDevices[row];
  if (device->open != NULL && device->open(fd, flags) != 0) {
    int err = errno;
    NEXT(close)(fd);
    errno = err;
    return -1;
  }
  fd_device[fd] = (unsigned char)(row + 1);
  return fd;
}

/* Nodes under /dev are looked at before the real open, so that a host
 * driver of the same major never answers for the board's device. */
static int device_under_dev(int dirfd, const char* path) {
  return dirfd == AT_FDCWD && strncmp(path, "/dev/", 5) == 0 ? emulated_node(dirfd, path) : -1;
}

static int opened(int fd, int dirfd, const char* path, int flags) {
  if (fd >= 0) {
    if (fd < MAX_FDS) fd_device[fd] = 0;
    return fd;
  }
  int real_errno = errno;
  int row = emulated_node(dirfd, path);
  if (row >= 0) return open_placeholder(row, dirfd, path, flags);
  errno = real_errno;
  return -1;
}

/* Opens with the C library's `call` unless the path is an emulated node. */
#define OPEN_WITH(dirfd, path, flags, call)                                      \
  ({                                                                             \
    int row_ = device_under_dev(dirfd, path);                                    \
    row_ >= 0 ? open_placeholder(row_, dirfd, path, flags) : opened(call, dirfd, path, flags); \
  })

static mode_t mode_argument(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return OPEN_WITH(AT_FDCWD, path, flags, NEXT(open)(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return OPEN_WITH(AT_FDCWD, path, flags, NEXT(open64)(path, flags, mode));
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return OPEN_WITH(dirfd, path, flags, NEXT(openat)(dirfd, path, flags, mode));
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return OPEN_WITH(dirfd, path, flags, NEXT(openat64)(dirfd, path, flags, mode));
}

/* The fortified entries of open without a mode. */
int __open_2(const char* path, int flags) { return OPEN_WITH(AT_FDCWD, path, flags, NEXT(open)(path, flags)); }
int __open64_2(const char* path, int flags) { return OPEN_WITH(AT_FDCWD, path, flags, NEXT(open64)(path, flags)); }
int __openat_2(int dirfd, const char* path, int flags) {
  return OPEN_WITH(dirfd, path, flags, NEXT(openat)(dirfd, path, flags));
}
int __openat64_2(int dirfd, const char* path, int flags) {
  return OPEN_WITH(dirfd, path, flags, NEXT(openat64)(dirfd, path, flags));
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  /* As the kernel answers it, also under qemu-user, which refuses a request
   * it does not know (ENOSYS) before it looks at the descriptor. */
  if (fd < 0) {
    errno = EBADF;
    return -1;
  }
  const struct emulated_device* device = device_of_fd(fd);
  if (device != NULL) return device->ioctl(fd, request, arg);
  return NEXT(ioctl)(fd, request, arg);
}

static void* map_device(const struct emulated_device* device, void* addr, size_t length, int prot, int flags, int fd,
                        uint64_t offset) {
  if (device->mmap == NULL) {
    errno = ENODEV;
    return MAP_FAILED;
  }
  return device->mmap(addr, length, prot, flags, fd, offset);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  const struct emulated_device* device = device_of_fd(fd);
  if (device == NULL) return NEXT(mmap)(addr, length, prot, flags, fd, offset);
  return map_device(device, addr, length, prot, flags, fd, (uint64_t)offset);
}

/* Where off_t has 32 bits, the offsets of a dumb buffer (beyond 4 GiB, as a
 * 64-bit kernel gives them) are reached only through mmap64. */
void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  const struct emulated_device* device = device_of_fd(fd);
  if (device == NULL) return NEXT(mmap64)(addr, length, prot, flags, fd, offset);
  return map_device(device, addr, length, prot, flags, fd, (uint64_t)offset);
}

int close(int fd) {
  const struct emulated_device* device = device_of_fd(fd);
  if (device != NULL) {
    fd_device[fd] = 0;
    if (device->close != NULL) device->close(fd);
  }
  return NEXT(close)(fd);
}
