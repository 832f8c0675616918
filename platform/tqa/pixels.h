// Row converters between the accelerator's pixel formats and RGBA bytes.
#pragma once

#include <cstdint>

namespace tqa {

using UnpackRow = void (*)(const uint8_t* in, uint8_t* rgba, int count);
using PackRow = void (*)(const uint8_t* rgba, uint8_t* out, int count);

// Converters of an RGB format code (nullptr for other codes).
UnpackRow rgb_unpacker(int code);
PackRow rgb_packer(int code);

// One row of RGBA from a luma row and its row of (V, U) pairs, each pair
// serving two pixels (BT.601 full range); count is even.
void yuv_to_rgba_row(const uint8_t* luma, const uint8_t* vu, uint8_t* rgba, int count);

// One row of pixels of an RGB format straight from YUV, as
// yuv_to_rgba_row and the format's packer would make it.
using YuvRow = void (*)(const uint8_t* luma, const uint8_t* vu, uint8_t* out, int count);
// The direct converter to an RGB format code (nullptr where there is none).
YuvRow yuv_converter(int code);

// Luma of each RGBA pixel of a row (BT.601 limited range) and, unless vu
// is nullptr, one (V, U) pair from every second pixel.
void rgba_to_yuv_row(const uint8_t* rgba, uint8_t* luma, uint8_t* vu, int count);

// The same straight from a row of an RGB format, as its unpacker and
// rgba_to_yuv_row would make it.
using ToYuvRow = void (*)(const uint8_t* pixels, uint8_t* luma, uint8_t* vu, int count);
// The direct converter from an RGB format code (nullptr where there is none).
ToYuvRow to_yuv_converter(int code);

}  // namespace tqa
