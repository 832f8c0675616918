/*
 * Builds a test texture by allocating a kYuvTexWidth x kYuvTexHeight YV12 graphic buffer, writing
 * a checkerboard into it through a CPU lock, and wrapping it as an EGL image attached to a
 * GL_TEXTURE_EXTERNAL_OES texture. setupYuvTexSurface runs these steps in order and calls
 * fill_yuv_checkerboard between lock and unlock. The YuvTexture keeps the buffer reference and the
 * texture name; the texture calls need a current GL context.
 */
#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include "gpu/yuv_texture.h"

#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>
#include <hardware/gralloc.h>

#include <cstdio>

#include "gpu/egl_check.h"

using android::GraphicBuffer;

namespace {

// Sixteen blocks per side give blocks of 608/16 = 38 by 480/16 = 30 pixels.
constexpr int kBlocks = 16;
constexpr uint8_t kLight = 191;
constexpr uint8_t kDark = 63;

}  // namespace

void fill_yuv_checkerboard(uint8_t* buf, uint32_t stride) {
  const int blockWidth = kYuvTexWidth / kBlocks;
  const int blockHeight = kYuvTexHeight / kBlocks;
  const size_t yStride = stride;
  // Half the Y stride, rounded up to a multiple of 16: a stride of 600 gives 300, then 304.
  const size_t cStride = ((stride / 2) + 15) & ~size_t(15);
  // YV12 places the V plane right after the Y plane and the U plane after V, each chroma plane
  // kYuvTexHeight/2 rows high.
  uint8_t* vPlane = buf + yStride * kYuvTexHeight;
  uint8_t* uPlane = vPlane + cStride * (kYuvTexHeight / 2);
  for (int x = 0; x < kYuvTexWidth; ++x) {
    for (int y = 0; y < kYuvTexHeight; ++y) {
      bool parityX = (x / blockWidth) & 1;
      bool parityY = (y / blockHeight) & 1;
      // For x=40 and y=10, block column 1 and block row 0 differ in parity, so the pixel is dark.
      uint8_t intensity = (parityX == parityY) ? kLight : kDark;
      buf[y * yStride + x] = intensity;
      // U takes the top-left quarter of the pattern pixel for pixel; V takes its top-left
      // sixteenth, each value spread over a 2x2 square.
      if (x < kYuvTexWidth / 2 && y < kYuvTexHeight / 2) {
        uPlane[y * cStride + x] = intensity;
        if (x < kYuvTexWidth / 4 && y < kYuvTexHeight / 4) {
          vPlane[(y * 2) * cStride + x * 2 + 0] = intensity;
          vPlane[(y * 2) * cStride + x * 2 + 1] = intensity;
          vPlane[(y * 2 + 1) * cStride + x * 2 + 0] = intensity;
          vPlane[(y * 2 + 1) * cStride + x * 2 + 1] = intensity;
        }
      }
    }
  }
}

bool setupYuvTexSurface(EGLDisplay dpy, EGLContext, YuvTexture* tex) {
  tex->yuvTexBuffer = new GraphicBuffer(kYuvTexWidth, kYuvTexHeight, HAL_PIXEL_FORMAT_YV12,
                                        GRALLOC_USAGE_HW_TEXTURE | GRALLOC_USAGE_SW_WRITE_RARELY);
  uint32_t stride = tex->yuvTexBuffer->getStride();
  uint8_t* buf = nullptr;
  android::status_t err =
      tex->yuvTexBuffer->lock(GRALLOC_USAGE_SW_WRITE_OFTEN, reinterpret_cast<void**>(&buf));
  // On failure the buffer stays referenced in tex->yuvTexBuffer.
  if (err != 0) {
    std::fprintf(stderr, "yuvTexBuffer->lock(...) failed: %d\n", err);
    return false;
  }
  fill_yuv_checkerboard(buf, stride);
  err = tex->yuvTexBuffer->unlock();
  if (err != 0) {
    std::fprintf(stderr, "yuvTexBuffer->unlock() failed: %d\n", err);
    return false;
  }
  EGLClientBuffer clientBuffer = static_cast<EGLClientBuffer>(tex->yuvTexBuffer->getNativeBuffer());
  EGLImageKHR img = eglCreateImageKHR(dpy, EGL_NO_CONTEXT, EGL_NATIVE_BUFFER_ANDROID, clientBuffer,
                                      nullptr);
  checkEglError("eglCreateImageKHR");
  // Without an image no texture is generated and setup reports false.
  if (img == EGL_NO_IMAGE_KHR) return false;
  glGenTextures(1, &tex->yuvTex);
  checkGlError("glGenTextures");
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, tex->yuvTex);
  checkGlError("glBindTexture");
  glEGLImageTargetTexture2DOES(GL_TEXTURE_EXTERNAL_OES, static_cast<GLeglImageOES>(img));
  checkGlError("glEGLImageTargetTexture2DOES");
  return true;
}
