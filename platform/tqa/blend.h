// The accelerator's two blend modes on rows of RGBA pixels.
#pragma once

#include <cstdint>


namespace tqa {

// Blend words by their low 16 bits: source over destination with a
// premultiplied source, and source copy.
constexpr uint32_t kBlendSrcOver = 0x0105;
constexpr uint32_t kBlendSrc = 0x0405;

// True for 0 (no blending) and the words of the two modes.
bool valid_blend(uint32_t word);

// Blends a row of RGBA pixels over a destination row of as many pixels, in
// place. The first generation ignores the source alpha: source over adds
// the colours and clears alpha, and source copy leaves the destination as
// it was.
void blend_row(const uint8_t* src, uint8_t* dst, int pixels, uint32_t word, int generation);

}  // namespace tqa
