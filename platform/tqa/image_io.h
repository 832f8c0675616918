// Moving the rectangle of an image record in and out of working planes.
#pragma once

#include "layout.h"
#include "plane.h"

namespace tqa {

// The rectangle as RGBA (any supported format).
Plane read_rgba(const Image& image);
// The rectangle of a YUV image, chroma at the image's own subsampling.
Yuv read_yuv(const Image& image);

// Stores RGBA pixels (of the rectangle's size) into the rectangle, converting
// to its format.
void write_rgba(const Plane& rgba, const Image& image);
// Stores a YUV image of the rectangle's size, chroma already at the image's
// subsampling, into the rectangle of a YUV image.
void write_yuv(const Yuv& yuv, const Image& image);

// True when both records store pixels the same way, so rows copy as bytes.
bool same_storage(const FormatLayout& a, const FormatLayout& b);
// Copies the source rectangle into the destination rectangle of the same
// size and storage.
void copy_rect(const Image& src, const Image& dst);

}  // namespace tqa
