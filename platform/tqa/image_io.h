// Moving the rectangle of an image record in and out of working rows and
// planes.
#pragma once

#include <functional>
#include <vector>

#include "layout.h"
#include "plane.h"

namespace tqa {

// Where the rows of a working image come from: row r, valid until the next
// call.
using RowAt = std::function<const uint8_t*(int)>;

// The rectangle of a YUV image one row at a time.
class YuvRows {
 public:
  explicit YuvRows(const Image& image);
  // Luma row r of the rectangle, in the image itself.
  const uint8_t* luma(int r) const;
  // Chroma row k of the rectangle as (V, U) pairs.
  const uint8_t* chroma(int k);

 private:
  Image image_;
  ChromaPlanes planes_{};
  std::vector<uint8_t> vu_;
};

// The rectangle of any image as RGBA, one row at a time.
class RgbaRows {
 public:
  explicit RgbaRows(const Image& image);
  // Row r as RGBA pixels, in a buffer of this reader.
  uint8_t* row(int r);
  // Row r as RGBA pixels written into `out`.
  void row(int r, uint8_t* out);
  // Row r as RGBA pixels: the image's own row where it holds them so,
  // else row(r).
  const uint8_t* view(int r);

 private:
  Image image_;
  YuvRows yuv_;
  int chroma_row_ = -1;
  const uint8_t* vu_ = nullptr;
  std::vector<uint8_t> rgba_;
};

// The rectangle as RGBA (any supported format).
Plane read_rgba(const Image& image);
// The rectangle of a YUV image, chroma at the image's own subsampling.
Yuv read_yuv(const Image& image);
// Chroma rows of the rectangle of a YUV image.
int chroma_rows(const Image& image);

// Converts the source rectangle into the destination rectangle of the same
// size, row by row.
void convert_rect(const Image& src, const Image& dst);
// Stores rows of RGBA pixels (of the rectangle's size) into the rectangle,
// converting to its format.
void write_rgba(const RowAt& rgba, const Image& image);
// Stores luma rows and chroma rows, chroma already at the image's
// subsampling, into the rectangle of a YUV image.
void write_yuv(const RowAt& luma, const RowAt& chroma, const Image& image);

// True when both records store pixels the same way, so rows copy as bytes.
bool same_storage(const FormatLayout& a, const FormatLayout& b);
// Copies the source rectangle into the destination rectangle of the same
// size and storage.
void copy_rect(const Image& src, const Image& dst);
// True when the two images share memory.
bool overlap(const Image& a, const Image& b);

}  // namespace tqa
