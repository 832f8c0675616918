// How the host allocator lays out a buffer of a given format.
#pragma once

#include <cstddef>
#include <cstdint>

struct BufferLayout {
  uint32_t stride;  // pixels between the starts of two rows of the first plane
  size_t size;      // bytes of the whole buffer, all planes
};

// False for a format the allocator does not know or a zero size.
bool buffer_layout(uint32_t width, uint32_t height, int32_t format, BufferLayout* out);
