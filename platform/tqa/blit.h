// One blit between two checked image records.
#pragma once

#include <cstdint>

#include "layout.h"

namespace tqa {

// Carries out the blit of src onto dst with a rotation code and a blend word
// the caller has checked, as the accelerator of the given generation (1 or
// 2) computes it.
void blit(const Image& src, const Image& dst, int rotation, uint32_t blend_word, int generation);

}  // namespace tqa
