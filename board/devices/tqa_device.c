/* /dev/tqa: answers the driver's get-version request with the board's
 * version text and carries out its synchronous blit request as a copy
 * between the two dma-buf descriptors of the request record. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <uapi/tqa.h>

#include "devices.h"

/* The board's version text, one line. */
#define TQA_VERSION_FILE "/vboard/tqa-version"

static int get_version(char* text) {
  FILE* file = fopen(TQA_VERSION_FILE, "re");
  if (file == NULL) {
    errno = ENODEV;
    return -1;
  }
  char line[TQA_VERSION_SIZE + 1] = {0};
  size_t length = fread(line, 1, TQA_VERSION_SIZE, file);
  fclose(file);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
  memset(text, 0, TQA_VERSION_SIZE);
  memcpy(text, line, length < TQA_VERSION_SIZE ? length : TQA_VERSION_SIZE - 1);
  return 0;
}

/* Maps a dma-buf descriptor that must hold at least `needed` bytes. */
static uint8_t* map_buffer(int fd, size_t needed, size_t* size) {
  struct stat st;
  if (fd <= 0 || fstat(fd, &st) != 0) {
    errno = EBADF;
    return NULL;
  }
  if (st.st_size <= 0 || (size_t)st.st_size < needed) {
    errno = EINVAL;
    return NULL;
  }
  void* data = mmap(NULL, (size_t)st.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    errno = EINVAL;
    return NULL;
  }
  *size = (size_t)st.st_size;
  return data;
}

/* 32-bit pixels: the source rectangle at (0, 0) onto the destination's. */
static int blit(const struct tqa_blit_req* req) {
  uint32_t width = req->src.width, height = req->src.height;
  uint32_t src_stride = req->src.stride, dst_stride = req->dst.stride;
  if (width == 0 || height == 0 || width != req->dst.width || height != req->dst.height || src_stride < width ||
      dst_stride < width) {
    errno = EINVAL;
    return -1;
  }
  size_t src_size = 0, dst_size = 0;
  uint8_t* src = map_buffer((int)req->src.fd, (size_t)src_stride * height * 4, &src_size);
  if (src == NULL) return -1;
  uint8_t* dst = map_buffer((int)req->dst.fd, (size_t)dst_stride * height * 4, &dst_size);
  if (dst == NULL) {
    munmap(src, src_size);
    return -1;
  }
  for (uint32_t row = 0; row < height; ++row)
    memcpy(dst + (size_t)row * dst_stride * 4, src + (size_t)row * src_stride * 4, (size_t)width * 4);
  munmap(src, src_size);
  munmap(dst, dst_size);
  return 0;
}

int tqa_ioctl(int fd, unsigned long request, void* arg) {
  (void)fd;
  if (arg == NULL) {
    errno = EFAULT;
    return -1;
  }
  switch (request) {
    case TQA_GET_VERSION:
      return get_version(arg);
    case TQA_BLIT_SYNC:
      return blit(arg);
    default:
      errno = ENOTTY;
      return -1;
  }
}
