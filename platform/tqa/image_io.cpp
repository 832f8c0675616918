#include "image_io.h"

#include <cstring>

#include "pixels.h"

namespace tqa {

namespace {

uint8_t* rgb_row(const Image& image, int r) {
  return image.base + (static_cast<long>(image.y + r) * image.stride + image.x) * image.layout->bytes;
}

uint8_t* luma_row(const Image& image, int r) {
  return image.base + static_cast<long>(image.y + r) * image.stride + image.x;
}

// Chroma row `r` of the plane (not of the rectangle), as (V, U) pairs of
// the rectangle's columns.
void load_chroma_row(const Image& image, const ChromaPlanes& planes, int r, uint8_t* vu) {
  int pairs = image.width / 2;
  long offset = static_cast<long>(r) * planes.row_bytes;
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
  const uint8_t* first = planes.first + offset + image.x / 2;
  const uint8_t* second = planes.second + offset + image.x / 2;
  const uint8_t* v = image.layout->order == ChromaOrder::VU ? first : second;
  const uint8_t* u = image.layout->order == ChromaOrder::VU ? second : first;
  for (int i = 0; i < pairs; ++i) {
    vu[2 * i] = v[i];
    vu[2 * i + 1] = u[i];
  }
}

void store_chroma_row(const Image& image, const ChromaPlanes& planes, int r, const uint8_t* vu) {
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

// Chroma rows of the rectangle, and the plane row of its chroma row `k`.
int chroma_rows(const Image& image) { return image.height / image.layout->chroma_rows_div; }
int chroma_plane_row(const Image& image, int k) { return image.y / image.layout->chroma_rows_div + k; }

}  // namespace

Yuv read_yuv(const Image& image) {
  Yuv yuv{Plane(image.width, image.height, 1), Plane(image.width / 2, chroma_rows(image), 2)};
  for (int r = 0; r < image.height; ++r)
    std::memcpy(yuv.luma.row(r), luma_row(image, r), image.width);
  ChromaPlanes planes = chroma_planes(image);
  for (int k = 0; k < yuv.chroma.height; ++k)
    load_chroma_row(image, planes, chroma_plane_row(image, k), yuv.chroma.row(k));
  return yuv;
}

Plane read_rgba(const Image& image) {
  Plane rgba(image.width, image.height, 4);
  if (!image.layout->yuv) {
    UnpackRow unpack = rgb_unpacker(image.layout->code);
    for (int r = 0; r < image.height; ++r) unpack(rgb_row(image, r), rgba.row(r), image.width);
    return rgba;
  }
  Yuv yuv = read_yuv(image);
  int div = image.layout->chroma_rows_div;
  for (int r = 0; r < image.height; ++r)
    yuv_to_rgba_row(yuv.luma.row(r), yuv.chroma.row(r / div), rgba.row(r), image.width);
  return rgba;
}

void write_rgba(const Plane& rgba, const Image& image) {
  if (!image.layout->yuv) {
    PackRow pack = rgb_packer(image.layout->code);
    for (int r = 0; r < image.height; ++r) pack(rgba.row(r), rgb_row(image, r), image.width);
    return;
  }
  for (int r = 0; r < image.height; ++r) rgba_to_luma_row(rgba.row(r), luma_row(image, r), image.width);
  ChromaPlanes planes = chroma_planes(image);
  std::vector<uint8_t> vu(image.width);
  int div = image.layout->chroma_rows_div;
  // Each chroma sample takes the colour of the top-left pixel it covers.
  for (int k = 0; k < chroma_rows(image); ++k) {
    rgba_to_chroma_row(rgba.row(k * div), vu.data(), image.width / 2);
    store_chroma_row(image, planes, chroma_plane_row(image, k), vu.data());
  }
}

void write_yuv(const Yuv& yuv, const Image& image) {
  for (int r = 0; r < image.height; ++r) std::memcpy(luma_row(image, r), yuv.luma.row(r), image.width);
  ChromaPlanes planes = chroma_planes(image);
  for (int k = 0; k < chroma_rows(image); ++k)
    store_chroma_row(image, planes, chroma_plane_row(image, k), yuv.chroma.row(k));
}

bool same_storage(const FormatLayout& a, const FormatLayout& b) {
  if (a.yuv != b.yuv) return false;
  if (!a.yuv) return a.code == b.code || (a.bytes == 4 && b.bytes == 4 && a.code != 5 && b.code != 5);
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

}  // namespace tqa
