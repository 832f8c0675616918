// CPU conversion of a graphic buffer's pixels to RGBA rows, for turning
// buffers into textures on a host whose EGL cannot import them directly.
#pragma once

#include <cstdint>
#include <vector>

// Converts width x height pixels of `format` laid out at `stride` pixels a
// row (YV12: Y, then V, then U at half the stride rounded up to 16, BT.601
// limited range, one chroma sample per 2x2 pixels; RGBA/RGBX 8888: copied)
// into tightly packed RGBA. False for another format.
bool buffer_to_rgba(const uint8_t* pixels, int width, int height, int stride, int format,
                    std::vector<uint8_t>* rgba);
