/*
 * Reads and writes the rectangle of an image record as rows. RGB formats go through per-format
 * unpackers and packers to RGBA. YUV formats give luma rows in place and chroma rows gathered into
 * (V, U) pairs, whatever the plane layout. YuvRows and RgbaRows each keep one scratch row, so a
 * returned pointer holds only until the next call, and RgbaRows reuses the last chroma row while
 * consecutive luma rows share it. The whole-plane readers, converters and writers build on these,
 * and same_storage decides when copy_rect may move raw bytes instead.
 */
#include "image_io.h"

#include <cstring>

#include "pixels.h"
#include "wide_rows.h"

namespace tqa {

namespace {

uint8_t* rgb_row(const Image& image, int r) {
  // Offset (y + r) * stride + x pixels, scaled by bytes per pixel and computed in long; e.g.
  // stride 100, x 4, y 2, r 1 and 4 bytes give (300 + 4) * 4 = 1216.
  return image.base + (static_cast<long>(image.y + r) * image.stride + image.x) * image.layout->bytes;
}

// rgba8888 and rgbx8888 rows are RGBA pixels as they are.
bool holds_rgba(const FormatLayout& layout) { return layout.code == 1 || layout.code == 2; }

uint8_t* luma_row(const Image& image, int r) {
  // Luma is one byte per pixel, so stride and x count bytes directly.
  return image.base + static_cast<long>(image.y + r) * image.stride + image.x;
}

// Chroma row `r` of the plane (not of the rectangle), as (V, U) pairs of
// the rectangle's columns.
TQA_WIDE_ROWS void load_chroma_row(const Image& image, const ChromaPlanes& planes, int r, uint8_t* vu) {
  int pairs = image.width / 2;
  long offset = static_cast<long>(r) * planes.row_bytes;
  // Interleaved chroma rows hold one byte per pixel column (width / 2 pairs), so the rectangle
  // starts at byte x; UV order swaps each pair into (V, U).
  if (!image.layout->planar) {
    const uint8_t* in = planes.first + offset + image.x;
    if (image.layout->order == ChromaOrder::VU) {
      std::memcpy(vu, in, pairs * 2u);
    } else {
      for (int i = 0; i < pairs; ++i) {
        vu[2 * i] = in[2 * i + 1];
        vu[2 * i + 1] = in[2 * i];
      }
    }
    return;
  }
  // Planar rows hold one byte per pair, so the rectangle starts at x / 2 in each plane, and the
  // order says which plane holds V.
  const uint8_t* first = planes.first + offset + image.x / 2;
  const uint8_t* second = planes.second + offset + image.x / 2;
  const uint8_t* v = image.layout->order == ChromaOrder::VU ? first : second;
  const uint8_t* u = image.layout->order == ChromaOrder::VU ? second : first;
  for (int i = 0; i < pairs; ++i) {
    vu[2 * i] = v[i];
    vu[2 * i + 1] = u[i];
  }
}

// The inverse of load_chroma_row: scatters (V, U) pairs back into the image's own chroma layout.
TQA_WIDE_ROWS void store_chroma_row(const Image& image, const ChromaPlanes& planes, int r, const uint8_t* vu) {
  int pairs = image.width / 2;
  long offset = static_cast<long>(r) * planes.row_bytes;
  if (!image.layout->planar) {
    uint8_t* out = planes.first + offset + image.x;
    if (image.layout->order == ChromaOrder::VU) {
      std::memcpy(out, vu, pairs * 2u);
    } else {
      for (int i = 0; i < pairs; ++i) {
        out[2 * i] = vu[2 * i + 1];
        out[2 * i + 1] = vu[2 * i];
      }
    }
    return;
  }
  uint8_t* first = planes.first + offset + image.x / 2;
  uint8_t* second = planes.second + offset + image.x / 2;
  uint8_t* v = image.layout->order == ChromaOrder::VU ? first : second;
  uint8_t* u = image.layout->order == ChromaOrder::VU ? second : first;
  for (int i = 0; i < pairs; ++i) {
    v[i] = vu[2 * i];
    u[i] = vu[2 * i + 1];
  }
}

// The rectangle's top is divided by the subsampling; e.g. y 6 in 4:2:0 puts chroma row k at plane
// row 3 + k.
int chroma_plane_row(const Image& image, int k) { return image.y / image.layout->chroma_rows_div + k; }

// Fills the rectangle of a YUV image row by row: convert(r, luma, vu)
// writes luma row r and, when vu is not nullptr, the (V, U) pairs of its
// chroma row. Each chroma sample takes the colour of the top-left pixel it
// covers.
void write_yuv_rows(const Image& image, const std::function<void(int, uint8_t*, uint8_t*)>& convert) {
  ChromaPlanes planes = chroma_planes(image);
  // width / 2 pairs of two bytes each.
  std::vector<uint8_t> vu(image.width);
  int div = image.layout->chroma_rows_div;
  for (int r = 0; r < image.height; ++r) {
    // Only rows that start a chroma row (every row in 4:2:2, even rows in 4:2:0) produce chroma,
    // which gives each sample the colour of its top-left pixel.
    bool chroma = r % div == 0;
    convert(r, luma_row(image, r), chroma ? vu.data() : nullptr);
    if (chroma) store_chroma_row(image, planes, chroma_plane_row(image, r / div), vu.data());
  }
}

}  // namespace

// Rounded down: a 4:2:0 rectangle of height 7 has 3 chroma rows.
int chroma_rows(const Image& image) { return image.height / image.layout->chroma_rows_div; }

YuvRows::YuvRows(const Image& image) : image_(image) {
  // RGB images set up nothing here; RgbaRows builds a YuvRows for every image but uses it only for
  // YUV ones.
  if (!image.layout->yuv) return;
  planes_ = chroma_planes(image);
  vu_.resize(image.width);
}

const uint8_t* YuvRows::luma(int r) const { return luma_row(image_, r); }

const uint8_t* YuvRows::chroma(int k) {
  // Overwrites vu_, so the pointer from the previous call now shows this row.
  load_chroma_row(image_, planes_, chroma_plane_row(image_, k), vu_.data());
  return vu_.data();
}

RgbaRows::RgbaRows(const Image& image) : image_(image), yuv_(image), rgba_(static_cast<size_t>(image.width) * 4) {}

uint8_t* RgbaRows::row(int r) {
  row(r, rgba_.data());
  return rgba_.data();
}

void RgbaRows::row(int r, uint8_t* out) {
  if (!image_.layout->yuv) {
    rgb_unpacker(image_.layout->code)(rgb_row(image_, r), out, image_.width);
    return;
  }
  int k = r / image_.layout->chroma_rows_div;
  // chroma_row_ starts at -1 so the first row always loads; in 4:2:0 luma rows 2k and 2k + 1 then
  // share one load of chroma row k.
  if (k != chroma_row_) {
    vu_ = yuv_.chroma(k);
    chroma_row_ = k;
  }
  yuv_to_rgba_row(yuv_.luma(r), vu_, out, image_.width);
}

// For the two RGBA codes this hands out the image's own memory with no conversion.
const uint8_t* RgbaRows::view(int r) { return holds_rgba(*image_.layout) ? rgb_row(image_, r) : row(r); }

Yuv read_yuv(const Image& image) {
  // Chroma plane of width / 2 pairs, two bytes each, per chroma row.
  Yuv yuv{Plane(image.width, image.height, 1), Plane(image.width / 2, chroma_rows(image), 2)};
  YuvRows rows(image);
  for (int r = 0; r < image.height; ++r) std::memcpy(yuv.luma.row(r), rows.luma(r), image.width);
  for (int k = 0; k < yuv.chroma.height; ++k) std::memcpy(yuv.chroma.row(k), rows.chroma(k), yuv.chroma.row_bytes());
  return yuv;
}

Plane read_rgba(const Image& image) {
  Plane rgba(image.width, image.height, 4);
  RgbaRows rows(image);
  for (int r = 0; r < image.height; ++r) std::memcpy(rgba.row(r), rows.row(r), rgba.row_bytes());
  return rgba;
}

void convert_rect(const Image& src, const Image& dst) {
  // Picks the shortest path: YUV to an RGB format through a direct converter, an RGB format to YUV
  // through another, and otherwise through RGBA rows.
  YuvRow direct = src.layout->yuv && !dst.layout->yuv ? yuv_converter(dst.layout->code) : nullptr;
  if (direct != nullptr) {
    YuvRows in(src);
    const uint8_t* vu = nullptr;
    for (int r = 0; r < dst.height; ++r) {
      // Refreshed only where a row starts a chroma row; row 0 always does, so vu is set before its
      // first use.
      if (r % src.layout->chroma_rows_div == 0) vu = in.chroma(r / src.layout->chroma_rows_div);
      direct(in.luma(r), vu, rgb_row(dst, r), dst.width);
    }
    return;
  }
  ToYuvRow to_yuv = !src.layout->yuv && dst.layout->yuv ? to_yuv_converter(src.layout->code) : nullptr;
  if (to_yuv != nullptr) {
    write_yuv_rows(dst, [&](int r, uint8_t* luma, uint8_t* vu) { to_yuv(rgb_row(src, r), luma, vu, src.width); });
    return;
  }
  RgbaRows in(src);
  // RGBA destinations take the unpacked row straight into their own memory; other formats go
  // through write_rgba's packer.
  if (holds_rgba(*dst.layout)) {
    for (int r = 0; r < dst.height; ++r) in.row(r, rgb_row(dst, r));
    return;
  }
  write_rgba([&in](int r) { return in.view(r); }, dst);
}

void write_rgba(const RowAt& rgba, const Image& image) {
  if (!image.layout->yuv) {
    PackRow pack = rgb_packer(image.layout->code);
    for (int r = 0; r < image.height; ++r) pack(rgba(r), rgb_row(image, r), image.width);
    return;
  }
  // On rows without chroma vu is nullptr and only luma is computed.
  write_yuv_rows(image, [&](int r, uint8_t* luma, uint8_t* vu) { rgba_to_yuv_row(rgba(r), luma, vu, image.width); });
}

void write_yuv(const RowAt& luma, const RowAt& chroma, const Image& image) {
  for (int r = 0; r < image.height; ++r) std::memcpy(luma_row(image, r), luma(r), image.width);
  ChromaPlanes planes = chroma_planes(image);
  // chroma(k) is called once per chroma row, in order, after all luma rows are written.
  for (int k = 0; k < chroma_rows(image); ++k) store_chroma_row(image, planes, chroma_plane_row(image, k), chroma(k));
}

bool same_storage(const FormatLayout& a, const FormatLayout& b) {
  if (a.yuv != b.yuv) return false;
  // RGB layouts match by code, or when both are four-byte formats other than bgra8888 (code 5),
  // whose swapped red and blue would need converting.
  if (!a.yuv) return a.code == b.code || (a.bytes == 4 && b.bytes == 4 && a.code != 5 && b.code != 5);
  // YUV layouts match by subsampling, planarity and order whatever their codes, e.g. the two nv12
  // codes 21 and 22.
  return a.chroma_rows_div == b.chroma_rows_div && a.planar == b.planar && a.order == b.order;
}

void copy_rect(const Image& src, const Image& dst) {
  if (!src.layout->yuv) {
    size_t bytes = static_cast<size_t>(src.width) * src.layout->bytes;
    for (int r = 0; r < src.height; ++r) std::memcpy(rgb_row(dst, r), rgb_row(src, r), bytes);
    return;
  }
  for (int r = 0; r < src.height; ++r) std::memcpy(luma_row(dst, r), luma_row(src, r), src.width);
  ChromaPlanes from = chroma_planes(src);
  ChromaPlanes to = chroma_planes(dst);
  bool planar = src.layout->planar;
  // Planar layouts copy width / 2 bytes at x / 2 in each plane; interleaved ones copy width bytes
  // at x.
  size_t bytes = planar ? src.width / 2 : src.width;
  long from_x = planar ? src.x / 2 : src.x;
  long to_x = planar ? dst.x / 2 : dst.x;
  for (int k = 0; k < chroma_rows(src); ++k) {
    long in = static_cast<long>(chroma_plane_row(src, k)) * from.row_bytes + from_x;
    long out = static_cast<long>(chroma_plane_row(dst, k)) * to.row_bytes + to_x;
    std::memcpy(to.first + out, from.first + in, bytes);
    if (planar) std::memcpy(to.second + out, from.second + in, bytes);
  }
}

bool overlap(const Image& a, const Image& b) {
  // Compares the whole images' byte ranges from their bases, not the rectangles, so two rectangles
  // in one buffer overlap even when apart.
  const uint8_t* a_end = a.base + image_bytes(*a.layout, a.stride, a.rows);
  const uint8_t* b_end = b.base + image_bytes(*b.layout, b.stride, b.rows);
  return a.base < b_end && b.base < a_end;
}

}  // namespace tqa
