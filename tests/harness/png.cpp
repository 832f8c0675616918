/*
 * Decodes a PNG with libpng's simplified API; setting the format after reading the header makes
 * libpng convert any input to 8-bit RGB.
 */
#include "harness/png.h"

#include <png.h>

#include <stdexcept>

namespace vb {

Picture readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error("cannot read PNG " + path);
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed at width times 3 bytes, which is the layout Picture::at
  // assumes.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("cannot decode PNG " + path);
  }
  return picture;
}

}  // namespace vb
