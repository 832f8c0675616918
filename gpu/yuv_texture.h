// The YUV test texture the frame-rate and load tests sample: a 608 x 480
// YV12 graphic buffer holding a checkerboard, as an external texture.
#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <ui/GraphicBuffer.h>

#include <cstdint>

struct YuvTexture {
  android::sp<android::GraphicBuffer> yuvTexBuffer;
  GLuint yuvTex = 0;
};

constexpr int kYuvTexWidth = 608;
constexpr int kYuvTexHeight = 480;

// Writes the checkerboard into a YV12 picture of kYuvTexWidth x
// kYuvTexHeight whose Y rows are `stride` bytes apart.
void fill_yuv_checkerboard(uint8_t* pixels, uint32_t stride);

// Creates the buffer into tex->yuvTexBuffer, fills it and makes tex->yuvTex
// an external texture of it; false after the failure was reported.
bool setupYuvTexSurface(EGLDisplay dpy, EGLContext context, YuvTexture* tex);
