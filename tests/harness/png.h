// Reads PNG pictures the board writes (the display's scan-out).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vb {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 8-bit R, G, B per pixel, rows top to bottom
  const uint8_t* at(uint32_t x, uint32_t y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The picture in a PNG file, converted to 8-bit RGB; throws
// std::runtime_error when the file is missing or not a PNG.
Picture readPng(const std::string& path);

}  // namespace vb
