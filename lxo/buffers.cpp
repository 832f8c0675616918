#include "lxo/buffers.h"

#include <errno.h>
#include <sys/mman.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lxo/formats.h"

namespace {

// Copies the start of a raw frame file into the mapping. The file holds
// the frame in the buffer's own layout; a shorter one fills what it has.
// false when the file cannot be opened.
bool load_raw_file(const char* path, uint8_t* mem, size_t size) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::printf("fopen %s fail !!!!!!\n", path);
    return false;
  }
  const size_t loaded = std::fread(mem, 1, size, file);
  if (std::ferror(file)) std::fprintf(stderr, "failed to read %s: %s\n", path, std::strerror(errno));
  if (loaded < size) {
    std::fprintf(stderr, "%s holds %zu of the buffer's %zu bytes: the rest is left as allocated\n", path, loaded,
                 size);
  }
  std::fclose(file);
  return true;
}

}  // namespace

bo* bo_create(int fd, uint32_t format, uint32_t width, uint32_t height, uint32_t handles[4], uint32_t pitches[4],
              uint32_t offsets[4], util_pattern pattern, const file_cfg* file) {
  const util_format_info* info = util_format_info_find(format);
  if (info == nullptr) {
    std::fprintf(stderr, "unsupported format 0x%08x\n", format);
    return nullptr;
  }
  const DumbRequest want = dumb_request(*info, width, height);
  if (!want.fits) {
    std::fprintf(stderr, "buffer %ux%u %s does not fit a dumb buffer: %llu rows of %llu bytes exceed its 32-bit sizes\n",
                 width, height, info->name, static_cast<unsigned long long>(want.rows),
                 static_cast<unsigned long long>(want.row_bytes));
    return nullptr;
  }
  bo* buffer = static_cast<bo*>(std::calloc(1, sizeof(bo)));
  if (buffer == nullptr) {
    std::fprintf(stderr, "failed to allocate buffer object\n");
    return nullptr;
  }
  drm_mode_create_dumb create = {};
  create.width = want.width;
  create.height = want.height;
  create.bpp = want.bpp;
  if (drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) {
    std::fprintf(stderr, "failed to create dumb buffer: %s\n", std::strerror(errno));
    std::free(buffer);
    return nullptr;
  }
  buffer->fd = fd;
  buffer->handle = create.handle;
  buffer->pitch = create.pitch;
  buffer->size = create.size;
  // The pattern and the file fill every row asked for: a reply that
  // gives less is not written.
  if (create.pitch < want.row_bytes || uint64_t{create.pitch} * want.rows > create.size) {
    std::fprintf(stderr, "dumb buffer of %llu bytes, pitch %u, is smaller than %llu rows of %llu bytes\n",
                 static_cast<unsigned long long>(create.size), create.pitch,
                 static_cast<unsigned long long>(want.rows), static_cast<unsigned long long>(want.row_bytes));
    bo_destroy(buffer);
    return nullptr;
  }

  drm_mode_map_dumb map = {};
  map.handle = buffer->handle;
  void* mapped = MAP_FAILED;
  if (create.size > SIZE_MAX) {
    errno = EOVERFLOW;  // more than a 32-bit program can map
  } else if (drmIoctl(fd, DRM_IOCTL_MODE_MAP_DUMB, &map) == 0) {
    buffer->offset = map.offset;
    // A 64-bit kernel hands out map offsets beyond 4 GiB, past a 32-bit
    // program's off_t: mmap64 takes them whole.
    mapped = mmap64(nullptr, buffer->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off64_t>(map.offset));
  }
  if (mapped == MAP_FAILED) {
    std::fprintf(stderr, "failed to map buffer: %s\n", std::strerror(errno));
    bo_destroy(buffer);
    return nullptr;
  }
  buffer->ptr = mapped;
  plane_layout(*info, height, buffer->pitch, buffer->handle, handles, pitches, offsets);

  uint8_t* base = static_cast<uint8_t*>(mapped);
  if (file->path[0] != '\0') {
    if (!load_raw_file(file->path, base, buffer->size)) {
      // The dumb buffer stays allocated, unfilled.
      munmap(mapped, buffer->size);
      std::free(buffer);
      return nullptr;
    }
  } else {
    void* planes[3] = {base + offsets[0], base + offsets[1], base + offsets[2]};
    util_fill_pattern(format, pattern, planes, width, height, pitches[0]);
  }
  munmap(mapped, buffer->size);
  buffer->ptr = nullptr;
  return buffer;
}

void bo_destroy(bo* buffer) {
  drm_mode_destroy_dumb destroy = {};
  destroy.handle = buffer->handle;
  if (drmIoctl(buffer->fd, DRM_IOCTL_MODE_DESTROY_DUMB, &destroy) != 0)
    std::fprintf(stderr, "failed to destroy dumb buffer: %s\n", std::strerror(errno));
  std::free(buffer);
}

int initial_win_buffer(int fd, const file_cfg* file, uint32_t* fb_id) {
  uint32_t handles[4], pitches[4], offsets[4];
  bo* buffer =
      bo_create(fd, file->fourcc, file->width, file->height, handles, pitches, offsets, UTIL_PATTERN_SMPTE, file);
  if (buffer == nullptr) return -1;
  // The framebuffer keeps the dumb buffer alive until the process ends;
  // the record is not needed any more.
  std::free(buffer);
  const int ret = drmModeAddFB2(fd, file->width, file->height, file->fourcc, handles, pitches, offsets, fb_id, 0);
  if (ret != 0) {
    std::fprintf(stderr, "failed to create fb_id %d\n", ret);
    return ret;
  }
  return 0;
}
