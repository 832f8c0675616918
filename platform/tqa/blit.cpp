#include "blit.h"

#include <optional>
#include <utility>

#include "blend.h"
#include "image_io.h"
#include "rotate.h"
#include "scale.h"

namespace tqa {

namespace {

Plane turn(Plane in, int rotation) { return rotation == 0 ? std::move(in) : rotate(in, rotation); }

RowAt rows_of(RowScaler& scaler) {
  return [&scaler](int r) { return scaler.row(r); };
}

// YUV to YUV stays in YUV: luma and chroma are turned and resampled apart.
// Where the two formats subsample chroma differently (4:2:0 and 4:2:2), the
// chroma first takes the destination's subsampling by nearest sampling
// (row k from row k * rows / destination rows), as the conversions through
// RGB do, and is then scaled like luma; 4:2:2 chroma keeps a row for every
// luma row throughout. Without a turn or a change of size the rows go
// straight from image to image.
void blit_yuv(const Image& src, const Image& dst, int rotation, int generation, bool direct) {
  const int rows_div = dst.layout->chroma_rows_div;
  if (direct) {
    YuvRows in(src);
    const long from = chroma_rows(src), to = chroma_rows(dst);
    write_yuv([&in](int r) { return in.luma(r); }, [&](int k) { return in.chroma(static_cast<int>(k * from / to)); },
              dst);
    return;
  }
  Yuv yuv = read_yuv(src);
  Plane luma = turn(std::move(yuv.luma), rotation);
  Plane chroma = nearest(turn(std::move(yuv.chroma), rotation), luma.width / 2, luma.height / rows_div);
  RowScaler luma_rows(luma, dst.width, dst.height, generation, HalfAxes{});
  RowScaler chroma_rows(chroma, dst.width / 2, dst.height / rows_div, generation, HalfAxes{true, rows_div == 2});
  write_yuv(rows_of(luma_rows), rows_of(chroma_rows), dst);
}

}  // namespace

void blit(const Image& src, const Image& dst, int rotation, uint32_t blend_word, int generation) {
  const bool same_size = src.width == dst.width && src.height == dst.height;
  if (rotation == 0 && blend_word == 0 && same_size && same_storage(*src.layout, *dst.layout)) {
    copy_rect(src, dst);
    return;
  }
  // The first generation's source copy leaves the destination as it is.
  if (blend_word != 0 && generation < 2 && (blend_word & 0xFFFF) == kBlendSrc) return;
  // Rows pass from the source straight to the destination unless they must
  // be turned or resized first, or the two images share memory (then the
  // source is read whole before anything is written).
  const bool direct = rotation == 0 && same_size && !overlap(src, dst);
  if (src.layout->yuv && dst.layout->yuv && blend_word == 0) {
    blit_yuv(src, dst, rotation, generation, direct);
    return;
  }
  if (direct && blend_word == 0) {
    convert_rect(src, dst);
    return;
  }
  RgbaRows reader(src);
  RowAt rows = [&reader](int r) { return reader.view(r); };
  Plane rgba;
  std::optional<RowScaler> scaler;
  if (!direct) {
    rgba = turn(read_rgba(src), rotation);
    scaler.emplace(rgba, dst.width, dst.height, generation, HalfAxes{});
    rows = rows_of(*scaler);
  }
  if (blend_word == 0) {
    write_rgba(rows, dst);
    return;
  }
  RgbaRows background(dst);
  write_rgba(
      [&](int r) {
        const uint8_t* top = rows(r);
        uint8_t* row = background.row(r);
        blend_row(top, row, dst.width, blend_word, generation);
        return row;
      },
      dst);
}

}  // namespace tqa
