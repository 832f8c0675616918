#include "blit.h"

#include <utility>

#include "blend.h"
#include "image_io.h"
#include "rotate.h"
#include "scale.h"

namespace tqa {

namespace {

Plane turn(Plane in, int rotation) { return rotation == 0 ? std::move(in) : rotate(in, rotation); }

// The plane brought to the destination rectangle's size by the scaler.
Plane fit(Plane in, int width, int height, int generation, HalfAxes half) {
  if (in.width == width && in.height == height) return in;
  return scale(in, width, height, generation, half);
}

// YUV to YUV stays in YUV: luma and chroma planes are turned and resampled
// apart. Where the two formats subsample chroma differently (4:2:0 and
// 4:2:2), the turned chroma first takes the destination's subsampling by
// nearest sampling, as the conversions through RGB do, and is then scaled
// like luma; 4:2:2 chroma keeps a row for every luma row throughout.
void blit_yuv(const Image& src, const Image& dst, int rotation, int generation) {
  Yuv yuv = read_yuv(src);
  int rows_div = dst.layout->chroma_rows_div;
  Plane luma = turn(std::move(yuv.luma), rotation);
  Plane chroma = nearest(turn(std::move(yuv.chroma), rotation), luma.width / 2, luma.height / rows_div);
  yuv.luma = fit(std::move(luma), dst.width, dst.height, generation, HalfAxes{});
  yuv.chroma = fit(std::move(chroma), dst.width / 2, dst.height / rows_div, generation, HalfAxes{true, rows_div == 2});
  write_yuv(yuv, dst);
}

}  // namespace

void blit(const Image& src, const Image& dst, int rotation, uint32_t blend_word, int generation) {
  bool same_size = src.width == dst.width && src.height == dst.height;
  if (rotation == 0 && blend_word == 0 && same_size && same_storage(*src.layout, *dst.layout)) {
    copy_rect(src, dst);
    return;
  }
  if (src.layout->yuv && dst.layout->yuv && blend_word == 0) {
    blit_yuv(src, dst, rotation, generation);
    return;
  }
  Plane rgba = fit(turn(read_rgba(src), rotation), dst.width, dst.height, generation, HalfAxes{});
  if (blend_word == 0) {
    write_rgba(rgba, dst);
    return;
  }
  // The first generation's source copy leaves the destination as it is.
  if (generation < 2 && (blend_word & 0xFFFF) == kBlendSrc) return;
  Plane background = read_rgba(dst);
  blend(rgba, background, blend_word, generation);
  write_rgba(background, dst);
}

}  // namespace tqa
