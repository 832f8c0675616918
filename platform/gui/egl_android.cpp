// The EGL and GLES entry points that the platform's libraries give and the
// host's do not: window surfaces on the compositor's native windows, and
// EGL images of graphic buffers (EGL_NATIVE_BUFFER_ANDROID).
//
// A native window is the layer's X window: the surface is made through
// eglCreatePlatformWindowSurface with that window. A graphic buffer cannot
// be imported by the host's EGL, so its pixels are converted to RGBA on the
// CPU, uploaded to a 2D texture of the current context and the image is
// made of that texture; it holds the buffer's contents at creation time.
#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <hardware/gralloc_handle.h>
#include <nativebase/nativebase.h>
#include <sys/mman.h>
#include <system/window.h>

#include <vector>

#include "yuv_to_rgba.h"

namespace {

template <typename Fn>
Fn driver_entry(const char* name) {
  return reinterpret_cast<Fn>(eglGetProcAddress(name));
}

EGLImageKHR driver_create_image(EGLDisplay dpy, EGLContext ctx, EGLenum target,
                                EGLClientBuffer buffer, const EGLint* attribs) {
  static auto create = driver_entry<PFNEGLCREATEIMAGEKHRPROC>("eglCreateImageKHR");
  return create != nullptr ? create(dpy, ctx, target, buffer, attribs) : EGL_NO_IMAGE_KHR;
}

bool read_buffer_rgba(const ANativeWindowBuffer* buffer, std::vector<uint8_t>* rgba) {
  if (buffer == nullptr || buffer->handle == nullptr || buffer->handle->numFds < kGrallocHandleFdCount ||
      buffer->handle->numInts <= GRALLOC_HANDLE_SIZE) {
    return false;
  }
  size_t size = static_cast<size_t>(buffer->handle->data[kGrallocHandleFdCount + GRALLOC_HANDLE_SIZE]);
  void* pixels = mmap(nullptr, size, PROT_READ, MAP_SHARED, buffer->handle->data[0], 0);
  if (pixels == MAP_FAILED) return false;
  bool ok = buffer_to_rgba(static_cast<const uint8_t*>(pixels), buffer->width, buffer->height,
                           buffer->stride, buffer->format, rgba);
  munmap(pixels, size);
  return ok;
}

EGLImageKHR image_of_buffer(EGLDisplay dpy, const ANativeWindowBuffer* buffer) {
  EGLContext current = eglGetCurrentContext();
  std::vector<uint8_t> rgba;
  if (current == EGL_NO_CONTEXT || !read_buffer_rgba(buffer, &rgba)) return EGL_NO_IMAGE_KHR;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, buffer->width, buffer->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, rgba.data());
  static const EGLint kLevel0[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
  EGLImageKHR image =
      driver_create_image(dpy, current, EGL_GL_TEXTURE_2D_KHR,
                          reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture)),
                          kLevel0);
  // The image keeps the texture's storage alive on its own.
  glDeleteTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return image;
}

}  // namespace

extern "C" EGLSurface eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config,
                                             EGLNativeWindowType window, const EGLint* attribs) {
  std::vector<EGLAttrib> list;
  for (const EGLint* a = attribs; a != nullptr && *a != EGL_NONE; a += 2) {
    list.push_back(a[0]);
    list.push_back(a[1]);
  }
  list.push_back(EGL_NONE);
  void* native = window != nullptr ? &window->host_window : nullptr;
  return eglCreatePlatformWindowSurface(dpy, config, native, list.data());
}

extern "C" EGLImageKHR eglCreateImageKHR(EGLDisplay dpy, EGLContext ctx, EGLenum target,
                                         EGLClientBuffer buffer, const EGLint* attribs) {
  if (target == EGL_NATIVE_BUFFER_ANDROID) {
    return image_of_buffer(dpy, reinterpret_cast<const ANativeWindowBuffer*>(buffer));
  }
  return driver_create_image(dpy, ctx, target, buffer, attribs);
}

extern "C" void glEGLImageTargetTexture2DOES(GLenum target, GLeglImageOES image) {
  static auto attach =
      driver_entry<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>("glEGLImageTargetTexture2DOES");
  if (attach != nullptr) attach(target, image);
}
