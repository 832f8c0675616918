// SMPTE colour bars for every format of the display test's table.
#pragma once

#include <cstdint>

#include "lxo/formats.h"

enum util_pattern {
  UTIL_PATTERN_SMPTE,
};

// Fills a mapped frame: planes[0..2] point at its planes, stride is the
// first plane's pitch in bytes. An unknown fourcc leaves it untouched.
void util_fill_pattern(uint32_t format, util_pattern pattern, void* planes[3], uint32_t width, uint32_t height,
                       uint32_t stride);

// The bars for the semi-planar and planar YUV formats: y, u and v are the
// first byte of each component (u and v interleave within one plane for
// the semi-planar formats).
void fill_smpte_yuv_planar(const util_yuv_info* yuv, uint8_t* y_mem, uint8_t* u_mem, uint8_t* v_mem, uint32_t width,
                           uint32_t height, uint32_t stride);
