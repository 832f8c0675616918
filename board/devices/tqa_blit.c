/* The accelerator's copy engine: a synchronous blit between two buffers
 * given as dma-buf descriptors, 32-bit pixels (format code 0, RGBA), the
 * source rectangle onto a destination rectangle of the same size, clipped
 * to the destination's clip rectangle. The engine reaches a buffer's memory
 * whatever access its descriptor gives (an export without DRM_RDWR is
 * read-only to the process, not to the device). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tqa_device.h"

#define BYTES_PER_PIXEL 4u

/* Buffers the engine has mapped, by file: a load sends the same two
 * buffers again and again, and mapping them for each request would cost
 * more than the copy. The least recently used one makes room. */
#define CACHED_BUFFERS 8

struct mapping {
  dev_t dev;
  ino_t ino;
  off_t size;
  uint8_t* data;
  unsigned long used;
};

static struct mapping g_mappings[CACHED_BUFFERS];
static unsigned long g_clock;

static struct mapping* cached(const struct stat* st) {
  for (int i = 0; i < CACHED_BUFFERS; ++i) {
    struct mapping* m = &g_mappings[i];
    if (m->data != NULL && m->dev == st->st_dev && m->ino == st->st_ino && m->size == st->st_size) return m;
  }
  return NULL;
}

static struct mapping* least_recently_used(void) {
  struct mapping* oldest = &g_mappings[0];
  for (int i = 1; i < CACHED_BUFFERS; ++i)
    if (g_mappings[i].used < oldest->used) oldest = &g_mappings[i];
  return oldest;
}

/* Maps the file behind `fd` for reading and writing through a descriptor
 * of the engine's own. */
static uint8_t* map_file(int fd, size_t size) {
  char path[32];
  snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  int own = open(path, O_RDWR | O_CLOEXEC);
  if (own < 0) return NULL;
  void* data = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, own, 0);
  close(own);
  return data == MAP_FAILED ? NULL : data;
}

/* The memory of the buffer behind a descriptor, which must hold at least
 * `needed` bytes. */
static uint8_t* buffer(uint32_t fd, uint64_t needed) {
  struct stat st;
  if (fd == 0 || fd > (uint32_t)INT32_MAX || fstat((int)fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EBADF;
    return NULL;
  }
  if (st.st_size <= 0 || (uint64_t)st.st_size < needed) {
    errno = EINVAL;
    return NULL;
  }
  struct mapping* m = cached(&st);
  if (m == NULL) {
    uint8_t* data = map_file((int)fd, (size_t)st.st_size);
    if (data == NULL) {
      errno = EBADF;
      return NULL;
    }
    m = least_recently_used();
    if (m->data != NULL) munmap(m->data, (size_t)m->size);
    *m = (struct mapping){st.st_dev, st.st_ino, st.st_size, data, 0};
  }
  m->used = ++g_clock;
  return m->data;
}

/* Whether the image's rectangle lies inside the image. */
static int inside(const struct tqa_req_image* image) {
  return image->format == 0 && image->width > 0 && image->height > 0 &&
         (uint32_t)image->x + image->width <= image->stride && (uint32_t)image->y + image->height <= image->vir_height;
}

static uint64_t image_bytes(const struct tqa_req_image* image) {
  return (uint64_t)image->stride * image->vir_height * BYTES_PER_PIXEL;
}

static uint32_t max_u32(uint32_t a, uint32_t b) { return a > b ? a : b; }
static uint32_t min_u32(uint32_t a, uint32_t b) { return a < b ? a : b; }

int tqa_blit(const struct tqa_blit_req* req, uint64_t* bytes) {
  const struct tqa_req_image *src = &req->src, *dst = &req->dst;
  *bytes = 0;
  if (!inside(src) || !inside(dst) || src->width != dst->width || src->height != dst->height) {
    errno = EINVAL;
    return -1;
  }
  /* The destination rows and columns the clip rectangle lets through. */
  uint32_t left = max_u32(dst->x, req->clip_left), right = min_u32(dst->x + dst->width, req->clip_right + 1u);
  uint32_t top = max_u32(dst->y, req->clip_top), bottom = min_u32(dst->y + dst->height, req->clip_bottom + 1u);
  uint8_t* from = buffer(src->fd, image_bytes(src));
  if (from == NULL) return -1;
  uint8_t* to = buffer(dst->fd, image_bytes(dst));
  if (to == NULL) return -1;
  if (left >= right || top >= bottom) return 0;
  const size_t src_pitch = (size_t)src->stride * BYTES_PER_PIXEL, dst_pitch = (size_t)dst->stride * BYTES_PER_PIXEL;
  const size_t row = (size_t)(right - left) * BYTES_PER_PIXEL;
  from += (size_t)(src->y + top - dst->y) * src_pitch + (size_t)(src->x + left - dst->x) * BYTES_PER_PIXEL;
  to += (size_t)top * dst_pitch + (size_t)left * BYTES_PER_PIXEL;
  if (row == src_pitch && row == dst_pitch) {
    memmove(to, from, row * (bottom - top)); /* whole rows: one block */
  } else {
    for (uint32_t y = top; y < bottom; ++y, from += src_pitch, to += dst_pitch) memmove(to, from, row);
  }
  *bytes = (uint64_t)row * (bottom - top);
  return 0;
}
