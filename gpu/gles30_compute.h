// The GLES 3 compute test's steps: its own EGL set-up on a 1 x 1 pixel
// buffer, the YUV to RGBA compute program, its buffers and integer image,
// the dispatch and the read-back. Failures of the set-up are printed.
#pragma once

#include <cstddef>

namespace gles30 {

// The picture: 320 x 240 pixels, planes at full resolution; the image
// holds four pixels a texel (80 x 240 rgba32ui texels).
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr size_t kPlaneBytes = static_cast<size_t>(kWidth) * kHeight;
constexpr size_t kImageBytes = kPlaneBytes * 4;

// 0 when the context is current, -1 after the failure was printed.
int initEgl(int width, int height);

// 0, or -1 after the failure was printed.
int initProgram();

// The framebuffer with the image, the plane buffers and the pixel-pack
// buffer; 0.
int initVBO();

// Uploads the three planes (kPlaneBytes each) and converts them.
void performCompute(const unsigned char* y, const unsigned char* u, const unsigned char* v);

// Reads the image back through the pixel-pack buffer into out
// (kImageBytes); out stays as it is when the buffer cannot be mapped.
void readBack(unsigned char* out);

}  // namespace gles30
