/* Emulated kernel devices of the virtual board. The preloaded interposer
 * (preload.c) recognises a device node by its major number and sends the
 * calls on its descriptors to the device's row of kDevices. */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

struct emulated_device {
  const char* name;
  unsigned major;
  /* A new open file of the device (the placeholder descriptor fd, the open
   * flags): 0, or -1 with errno set to refuse the open. NULL: nothing to do. */
  int (*open)(int fd, int flags);
  /* The file is being closed. NULL: nothing to do. */
  void (*close)(int fd);
  /* Answers a request: 0 or -1 with errno set. */
  int (*ioctl)(int fd, unsigned long request, void* arg);
  /* Maps the device's memory, or NULL (no mapping: ENODEV). The offset
   * has 64 bits also for 32-bit programs (they reach it through mmap64). */
  void* (*mmap)(void* addr, size_t length, int prot, int flags, int fd, uint64_t offset);
};

/* The accelerator /dev/tqa: version request and synchronous copy. */
#define TQA_MAJOR 240u
int tqa_ioctl(int fd, unsigned long request, void* arg);

/* The display device /dev/dri/card0: the "velnor" KMS driver. */
#define VELNOR_MAJOR 226u
int velnor_open(int fd, int flags);
void velnor_close(int fd);
int velnor_ioctl(int fd, unsigned long request, void* arg);
void* velnor_mmap(void* addr, size_t length, int prot, int flags, int fd, uint64_t offset);

#ifdef __cplusplus
extern "C" {
#endif
/* Releases what open files of the display device still hold once every
 * process holding them has ended (their planes go off), as the kernel does
 * when the last holder closes them: the launcher calls it, with the board's
 * root as its own, when a run is over (the device itself notices only at
 * its next request). Nothing when the board's display was never used. */
void velnor_release_ended_files(void);
#ifdef __cplusplus
}
#endif
