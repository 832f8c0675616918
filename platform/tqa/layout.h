// How the accelerator lays out each pixel format in memory.
#pragma once

#include <cstdint>

namespace tqa {

enum class ChromaOrder { UV, VU };

struct FormatLayout {
  int code;
  bool yuv;
  int bytes;            // RGB formats: bytes per pixel
  int chroma_rows_div;  // YUV: 2 for 4:2:0, 1 for 4:2:2
  bool planar;          // YUV: two separate chroma planes instead of pairs
  ChromaOrder order;    // YUV: pair order, or which plane comes first
};

// The layout of a format code, or nullptr when the code is unsupported.
const FormatLayout* find_layout(int code);

// Byte count of a whole width_stride x height_stride image.
long image_bytes(const FormatLayout& layout, int width_stride, int height_stride);

// The memory of one image record: the first byte of the image and its
// geometry.
struct Image {
  uint8_t* base;
  const FormatLayout* layout;
  int stride;  // width of the whole image, pixels
  int rows;    // height of the whole image, pixels
  int x, y, width, height;
};

// Chroma planes of a YUV image: where chroma row r of the plane starts.
struct ChromaPlanes {
  uint8_t* first;   // interleaved pairs, or the first of the two planes
  uint8_t* second;  // the second plane (planar layouts only)
  int row_bytes;    // bytes per chroma row of one plane
};
ChromaPlanes chroma_planes(const Image& image);

}  // namespace tqa
