/*
 * Maps format codes to layouts through a fixed table and derives from a layout and strides the
 * byte size of a whole image and where its chroma lies. A YUV image is a full luma plane of stride
 * x rows bytes followed by its chroma: either one plane of interleaved pairs or two half-width
 * planes back to back.
 */
#include "layout.h"

namespace tqa {

namespace {

const FormatLayout kLayouts[] = {
    {1, false, 4, 0, false, ChromaOrder::UV},   // rgba8888
    {2, false, 4, 0, false, ChromaOrder::UV},   // rgbx8888
    {3, false, 3, 0, false, ChromaOrder::UV},   // rgb888
    {4, false, 2, 0, false, ChromaOrder::UV},   // rgb565
    {5, false, 4, 0, false, ChromaOrder::UV},   // bgra8888
    {8, true, 1, 1, false, ChromaOrder::UV},    // nv16
    {9, true, 1, 1, true, ChromaOrder::VU},     // yv16
    {11, true, 1, 2, true, ChromaOrder::VU},    // yv12
    {12, true, 1, 1, false, ChromaOrder::VU},   // nv61
    {13, true, 1, 1, true, ChromaOrder::UV},    // yv61
    {15, true, 1, 2, true, ChromaOrder::UV},    // yv21
    {17, true, 1, 2, false, ChromaOrder::VU},   // nv21
    {21, true, 1, 2, false, ChromaOrder::UV},   // nv12
    {22, true, 1, 2, false, ChromaOrder::UV},   // nv12
};

}  // namespace

const FormatLayout* find_layout(int code) {
  for (const FormatLayout& layout : kLayouts)
    if (layout.code == code) return &layout;
  return nullptr;
}

long image_bytes(const FormatLayout& layout, int width_stride, int height_stride) {
  long pixels = static_cast<long>(width_stride) * height_stride;
  if (!layout.yuv) return pixels * layout.bytes;
  // Luma plus width_stride / 2 pairs of two bytes per chroma row; e.g. 4:2:0 at 64 x 48 gives 3072
  // + 2 * 32 * 24 = 4608.
  return pixels + 2L * (width_stride / 2) * (height_stride / layout.chroma_rows_div);
}

ChromaPlanes chroma_planes(const Image& image) {
  uint8_t* chroma = image.base + static_cast<long>(image.stride) * image.rows;
  if (!image.layout->planar) return {chroma, nullptr, image.stride};
  int row_bytes = image.stride / 2;
  // The second plane starts after row_bytes times the first plane's chroma rows.
  long plane = static_cast<long>(row_bytes) * (image.rows / image.layout->chroma_rows_div);
  return {chroma, chroma + plane, row_bytes};
}

}  // namespace tqa
