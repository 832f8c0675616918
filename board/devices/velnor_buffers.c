/* Dumb buffers (files under /vboard/drm/buffers), their GEM handles and
 * PRIME exports, framebuffers and property blobs made by clients. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "velnor.h"

/* Buffer sizes are rounded up to a multiple of this, and a mapping must start at a multiple of it
   within its buffer. */
#define PAGE 4096u
/* Turns a 64-bit pointer field of a request into a pointer in this process, as used for the blob
   data in vn_create_blob. */
#define PTR(p) ((void*)(uintptr_t)(p))

/* Each dumb buffer maps at its own offset, a multiple of the page size. */
static uint64_t map_offset(const struct vn_bo* bo) { return (uint64_t)bo->serial << 32; }

/* Opens the file that holds the buffer, named by its serial, so a buffer's bytes live only in that
   file; the 0600 mode matters only when O_CREAT is passed, as vn_create_dumb does. */
static int open_buffer(const struct vn_bo* bo, int flags) {
  char path[64];
  vn_buffer_path(bo->serial, path, sizeof path);
  return open(path, flags, 0600);
}

int vn_create_dumb(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_create_dumb* r = arg;
  if (r->width == 0 || r->height == 0 || r->bpp == 0 || r->flags != 0) return -EINVAL;
  /* Bytes per pixel are rounded up, so bpp 24 gives 3 and bpp 1 gives 1; width 1000 at bpp 24 is
     3000 bytes before alignment. The 64-bit arithmetic keeps large widths from wrapping before the
     check below. */
  uint64_t pitch = ((uint64_t)r->width * ((r->bpp + 7) / 8) + VN_PITCH_ALIGN - 1) / VN_PITCH_ALIGN * VN_PITCH_ALIGN;
  /* Size is rounded up to whole pages: a pitch of 4096 over 3 rows is 12288 bytes, exactly three
     pages, while 4000 over 3 rows also becomes 12288. */
  uint64_t size = (pitch * r->height + PAGE - 1) / PAGE * PAGE;
  if (pitch > UINT32_MAX || size > VN_MAX_BUFFER_BYTES) return -ENOMEM;
  int index = -1;
  /* A serial of 0 marks a free slot, and the first free slot is taken. */
  for (int i = 0; i < VN_MAX_BOS && index < 0; ++i)
    if (s->bos[i].serial == 0) index = i;
  if (index < 0) return -ENOMEM;
  struct vn_bo* bo = &s->bos[index];
  *bo = (struct vn_bo){s->next_serial++, r->width, r->height, r->bpp, (uint32_t)pitch, size};
  /* Serial 0 is never handed out, because it would mark the slot as free. */
  if (s->next_serial == 0) s->next_serial = 1;
  char path[64];
  vn_buffer_path(bo->serial, path, sizeof path);
  /* Removes a file with the same serial so that O_EXCL on the next open can succeed. */
  unlink(path); /* left by an earlier state */
  int fd = open_buffer(bo, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC);
  /* The buffer counts as made only when the file was created and sized to the full rounded size. */
  int ok = fd >= 0 && ftruncate(fd, (off_t)size) == 0;
  if (fd >= 0) close(fd);
  uint32_t handle = ok ? vn_handle_for(s, file, (uint32_t)index) : 0;
  /* A handle of 0 covers both a failed file and vn_handle_for giving no handle. */
  if (handle == 0) {
    vn_collect(s);
    return -ENOMEM;
  }
  r->handle = handle;
  r->pitch = (uint32_t)pitch;
  r->size = size;
  return 0;
}

int vn_map_dumb(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_map_dumb* r = arg;
  int bo = vn_handle_bo(s, file, r->handle);
  if (bo < 0) return -ENOENT;
  /* The offset is the serial shifted left by 32, so each buffer owns its own window: serial 3
     gives 0x300000000, and vn_map_buffer finds the buffer again by range. */
  r->offset = map_offset(&s->bos[bo]);
  return 0;
}

void* vn_map_buffer(struct vn_state* s, uint32_t file, void* addr, size_t length, int prot, int flags,
                    uint64_t offset) {
  /* Finds the buffer whose window holds the offset. With serial 2 and offset 0x200001000, start is
     4096 into the file. */
  for (uint32_t i = 0; i < VN_MAX_BOS; ++i) {
    const struct vn_bo* bo = &s->bos[i];
    uint64_t base = map_offset(bo);
    if (bo->serial == 0 || offset < base || offset >= base + bo->size) continue;
    int has_handle = 0;
    /* Any handle held by this file for slot i grants the mapping; handles of other files do not. */
    for (int h = 0; h < VN_MAX_HANDLES; ++h)
      has_handle |= s->handles[h].handle != 0 && s->handles[h].file == file && s->handles[h].bo == i;
    if (!has_handle) {
      errno = EACCES;
      return MAP_FAILED;
    }
    uint64_t start = offset - base;
    /* The start must be page aligned and the range must end inside the buffer; 8192 bytes from
       4096 in an 8192-byte buffer is refused. */
    if (start % PAGE != 0 || length == 0 || start + length > bo->size) {
      errno = EINVAL;
      return MAP_FAILED;
    }
    /* The file is opened read-only unless the mapping asks for write access. Closing it after mmap
       leaves the mapping in place, as mmap keeps its own reference. */
    int fd = open_buffer(bo, ((prot & PROT_WRITE) ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return MAP_FAILED;
    void* map = mmap(addr, length, prot, flags, fd, (off_t)start);
    close(fd);
    return map;
  }
  /* No buffer's window holds the offset. */
  errno = EINVAL;
  return MAP_FAILED;
}

static int drop_handle(struct vn_state* s, uint32_t file, uint32_t handle) {
  /* Handle 0 never matches, and only the first entry of this file with that handle is cleared
     before vn_collect runs. */
  for (int i = 0; i < VN_MAX_HANDLES && handle != 0; ++i)
    if (s->handles[i].handle == handle && s->handles[i].file == file) {
      s->handles[i].handle = 0;
      vn_collect(s);
      return 0;
    }
  return -EINVAL;
}

int vn_destroy_dumb(struct vn_state* s, uint32_t file, void* arg) {
  /* Both ioctls share one path and give -EINVAL for an unknown handle. */
  return drop_handle(s, file, ((struct drm_mode_destroy_dumb*)arg)->handle);
}

int vn_gem_close(struct vn_state* s, uint32_t file, void* arg) {
  return drop_handle(s, file, ((struct drm_gem_close*)arg)->handle);
}

int vn_prime_handle_to_fd(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_prime_handle* r = arg;
  /* Only DRM_CLOEXEC and DRM_RDWR are accepted. The returned fd is a fresh open of the buffer's
     file, read-only unless DRM_RDWR is set. */
  if (r->flags & ~(uint32_t)(DRM_CLOEXEC | DRM_RDWR)) return -EINVAL;
  int bo = vn_handle_bo(s, file, r->handle);
  if (bo < 0) return -ENOENT;
  int fd = open_buffer(&s->bos[bo], ((r->flags & DRM_RDWR) ? O_RDWR : O_RDONLY) | ((r->flags & DRM_CLOEXEC) ? O_CLOEXEC : 0));
  if (fd < 0) return -errno;
  r->fd = fd;
  return 0;
}

/* ---- framebuffers ---- */

static int plane_has_format(const struct vn_state* s, uint32_t fourcc) {
  /* Any plane taking the format is enough here; check_plane tests the plane that shows the
     framebuffer when a commit uses it. */
  for (uint32_t i = 0; i < s->plane_count; ++i)
    for (uint32_t f = 0; f < s->planes[i].format_count; ++f)
      if (s->planes[i].formats[f] == fourcc) return 1;
  return 0;
}

int vn_add_fb2(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_fb_cmd2* r = arg;
  if (r->flags & ~(uint32_t)DRM_MODE_FB_INTERLACED) return -EINVAL;
  if (r->width == 0 || r->width > VN_MAX_WIDTH || r->height == 0 || r->height > VN_MAX_HEIGHT) return -EINVAL;
  const struct vn_format* f = vn_format(r->pixel_format);
  if (f == NULL) return -EINVAL;
  uint32_t bos[4] = {0};
  for (int i = 0; i < 4; ++i) {
    /* Every slot must have modifier 0, so only linear layouts are accepted. */
    if (r->modifier[i] != 0) return -EINVAL;
    if (i >= f->planes) {
      /* Slots beyond the format's plane count must be fully empty. */
      if (r->handles[i] || r->pitches[i] || r->offsets[i]) return -EINVAL;
      continue;
    }
    /* Later planes are subsampled, rounding up: width 1001 with hsub 2 gives 501. */
    uint32_t width = i == 0 ? r->width : (r->width + f->hsub - 1) / f->hsub;
    uint32_t height = i == 0 ? r->height : (r->height + f->vsub - 1) / f->vsub;
    uint64_t min_pitch = (uint64_t)width * f->cpp[i];
    if (r->handles[i] == 0) return -EINVAL;
    /* The 64-bit sum catches pitch times height plus offset going past 32 bits. */
    if ((uint64_t)height * r->pitches[i] + r->offsets[i] > UINT32_MAX) return -ERANGE;
    if (r->pitches[i] < min_pitch) return -EINVAL;
    /* The slot index is stored plus one so that 0 means no buffer; a failed lookup of -1 becomes 0
       and is caught on the next line. */
    bos[i] = (uint32_t)vn_handle_bo(s, file, r->handles[i]) + 1;
    if (bos[i] == 0) return -ENOENT;
    /* The last row needs only min_pitch bytes: 2 rows, pitch 4096, min_pitch 4000 and offset 0
       need 8096 bytes. */
    if (s->bos[bos[i] - 1].size < (uint64_t)(height - 1) * r->pitches[i] + min_pitch + r->offsets[i]) return -EINVAL;
  }
  if (!plane_has_format(s, r->pixel_format)) return -EINVAL;
  for (int i = 0; i < VN_MAX_FBS; ++i) {
    struct vn_fb* fb = &s->fbs[i];
    if (fb->id != 0) continue;
    uint32_t id = vn_new_id(s);
    /* When vn_new_id gives no id, the loop ends and the call returns -ENOMEM. */
    if (id == 0) break;
    *fb = (struct vn_fb){id, file, r->width, r->height, r->pixel_format, r->flags, {0}, {0}, {0}, {0}};
    for (int p = 0; p < 4; ++p) {
      fb->bo[p] = bos[p];
      fb->pitches[p] = r->pitches[p];
      fb->offsets[p] = r->offsets[p];
    }
    r->fb_id = id;
    return 0;
  }
  return -ENOMEM;
}

int vn_get_fb(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_fb_cmd* r = arg;
  const struct vn_fb* fb = vn_fb(s, r->fb_id);
  if (fb == NULL) return -ENOENT;
  const struct vn_format* f = vn_format(fb->format);
  /* The legacy query describes only single-plane formats. */
  if (f->planes != 1) return -EINVAL;
  r->width = fb->width;
  r->height = fb->height;
  r->pitch = fb->pitches[0];
  r->bpp = f->cpp[0] * 8u;
  r->depth = f->depth;
  /* The handle comes from vn_handle_for for the calling file, so it is that file's handle for the
     buffer. */
  r->handle = vn_handle_for(s, file, fb->bo[0] - 1);
  return 0;
}

int vn_get_fb2(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_fb_cmd2* r = arg;
  const struct vn_fb* fb = vn_fb(s, r->fb_id);
  if (fb == NULL) return -ENOENT;
  r->width = fb->width;
  r->height = fb->height;
  r->pixel_format = fb->format;
  r->flags = fb->flags;
  for (int p = 0; p < 4; ++p) {
    r->handles[p] = fb->bo[p] != 0 ? vn_handle_for(s, file, fb->bo[p] - 1) : 0;
    r->pitches[p] = fb->pitches[p];
    r->offsets[p] = fb->offsets[p];
    /* Modifiers are always reported as 0, the only value vn_add_fb2 accepts. */
    r->modifier[p] = 0;
  }
  return 0;
}

int vn_remove_fb(struct vn_state* s, struct vn_fb* fb, uint32_t* planes, uint32_t* crtcs) {
  int n = 0;
  /* Detaches the framebuffer from every plane showing it, records those plane ids in planes and
     ORs their CRTC bits into crtcs, which the caller must zero first. Returns the number of
     planes, so planes needs room for plane_count ids. */
  for (uint32_t i = 0; i < s->plane_count; ++i) {
    struct vn_props* props = &s->planes[i].props;
    if (vn_get(props, s, VN_FB_ID) != fb->id) continue;
    int crtc = vn_crtc_index(s, (uint32_t)vn_get(props, s, VN_CRTC_ID));
    if (crtc >= 0) *crtcs |= 1u << crtc;
    vn_set(props, s, VN_FB_ID, 0);
    vn_set(props, s, VN_CRTC_ID, 0);
    planes[n++] = s->planes[i].id;
  }
  fb->id = 0;
  vn_collect(s);
  return n;
}

int vn_rm_fb(struct vn_state* s, uint32_t file, void* arg) {
  struct vn_fb* fb = vn_fb(s, *(uint32_t*)arg);
  /* Another file's framebuffer is reported as missing. */
  if (fb == NULL || fb->file != file) return -ENOENT;
  uint32_t id = fb->id, planes[VN_MAX_PLANES], crtcs = 0;
  int n = vn_remove_fb(s, fb, planes, &crtcs);
  /* The log entry and scanout update happen only when some plane was showing the framebuffer. */
  if (n == 0) return 0;
  struct vn_text off = {0};
  for (int i = 0; i < n; ++i) vn_append(&off, " %u", planes[i]);
  vn_log(s->files[file].pid, "rmfb %u: planes%s off", id, off.buf);
  vn_write_scanout(s, crtcs);
  return 0;
}

/* ---- blobs ---- */

int vn_create_blob(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_create_blob* r = arg;
  if (r->length == 0) return -EINVAL;
  /* The data is read from the caller's pointer, and the calling file becomes the owner. */
  struct vn_blob* b = vn_new_blob(s, (int32_t)file, PTR(r->data), r->length);
  if (b == NULL) return -ENOMEM;
  r->blob_id = b->id;
  return 0;
}

int vn_destroy_blob(struct vn_state* s, uint32_t file, void* arg) {
  struct vn_blob* b = vn_blob(s, ((struct drm_mode_destroy_blob*)arg)->blob_id);
  if (b == NULL) return -ENOENT;
  /* Only the owning file may destroy the blob; ownership passes to the device, and vn_collect runs
     afterwards. */
  if (b->owner != (int32_t)file) return -EPERM;
  b->owner = VN_OWNER_DEVICE;
  vn_collect(s);
  return 0;
}
