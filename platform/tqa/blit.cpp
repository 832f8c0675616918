#include "blit.h"

#include <utility>

#include "blend.h"
#include "image_io.h"
#include "rotate.h"
#include "scale.h"

namespace tqa {

namespace {

// The source after rotation, brought to the destination rectangle's size.
Plane fit(Plane in, int rotation, int width, int height, int generation, bool chroma) {
  Plane turned = rotation == 0 ? std::move(in) : rotate(in, rotation);
  if (turned.width == width && turned.height == height) return turned;
  return scale(turned, width, height, generation, chroma);
}

}  // namespace

void blit(const Image& src, const Image& dst, int rotation, uint32_t blend_word, int generation) {
  bool same_size = src.width == dst.width && src.height == dst.height;
  if (rotation == 0 && blend_word == 0 && same_size && same_storage(*src.layout, *dst.layout)) {
    copy_rect(src, dst);
    return;
  }
  if (src.layout->yuv && dst.layout->yuv && blend_word == 0) {
    // YUV to YUV stays in YUV: luma and chroma planes are resampled apart.
    Yuv yuv = read_yuv(src);
    yuv.luma = fit(std::move(yuv.luma), rotation, dst.width, dst.height, generation, false);
    yuv.chroma = fit(std::move(yuv.chroma), rotation, dst.width / 2, dst.height / 2, generation, true);
    write_yuv(yuv, dst);
    return;
  }
  Plane rgba = fit(read_rgba(src), rotation, dst.width, dst.height, generation, false);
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
