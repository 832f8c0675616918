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

// Luma of each RGBA pixel of a row (BT.601 limited range).
void rgba_to_luma_row(const uint8_t* rgba, uint8_t* luma, int count);

// One (V, U) pair from every second RGBA pixel of a row.
void rgba_to_chroma_row(const uint8_t* rgba, uint8_t* vu, int pairs);

}  // namespace tqa
