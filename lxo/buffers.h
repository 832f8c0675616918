// Kernel dumb buffers holding one frame of the display test, filled with
// SMPTE bars or a raw file, and their framebuffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lxo/lxo_config.h"
#include "lxo/smpte.h"

struct bo {
  int fd;          // the DRM device
  void* ptr;       // the mapping, null when unmapped
  size_t size;     // bytes
  uint64_t offset; // map offset
  uint32_t pitch;  // bytes per row
  uint32_t handle; // GEM handle
};

// Creates, maps, fills and unmaps a dumb buffer for a width x height frame
// of the format, and tells where its planes are. Fills it from
// file->path when that is not empty, otherwise with the pattern. nullptr
// on failure (a line on standard error, or on standard output for a file
// that cannot be opened).
bo* bo_create(int fd, uint32_t format, uint32_t width, uint32_t height, uint32_t handles[4], uint32_t pitches[4],
              uint32_t offsets[4], util_pattern pattern, const file_cfg* file);

// Destroys the dumb buffer and frees the record.
void bo_destroy(bo* buffer);

// Makes the buffer a file record describes and registers it as a
// framebuffer: 0 with *fb_id set, -1 without a buffer, or the failed
// registration's result.
int initial_win_buffer(int fd, const file_cfg* file, uint32_t* fb_id);
