/*
 * Reports pending EGL and GL errors, by name or by code, on standard error, draining each API's
 * error state so that later checks see only new errors.
 */
#include "gpu/egl_check.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace {

// Indexed by code - EGL_NOT_INITIALIZED (0x3001).
static const char* const kEglErrorNames[] = {
    "EGL_NOT_INITIALIZED", "EGL_BAD_ACCESS",         "EGL_BAD_ALLOC",       "EGL_BAD_ATTRIBUTE",
    "EGL_BAD_CONFIG",      "EGL_BAD_CONTEXT",        "EGL_BAD_CURRENT_SURFACE",
    "EGL_BAD_DISPLAY",     "EGL_BAD_MATCH",          "EGL_BAD_NATIVE_PIXMAP",
    "EGL_BAD_NATIVE_WINDOW", "EGL_BAD_PARAMETER",    "EGL_BAD_SURFACE",     "EGL_CONTEXT_LOST",
};

}  // namespace

const char* egl_error_name(EGLint code) {
  // EGL error codes run consecutively from EGL_NOT_INITIALIZED: EGL_BAD_ALLOC, 0x3003, gives index
  // 2; EGL_SUCCESS gives -1 and anything past the 14 names gives 14 or more, and both give
  // "UNKNOWN".
  EGLint index = code - EGL_NOT_INITIALIZED;
  if (index < 0 || index >= static_cast<EGLint>(sizeof kEglErrorNames / sizeof *kEglErrorNames)) {
    return "UNKNOWN";
  }
  return kEglErrorNames[index];
}

void checkEglError(const char* op, EGLBoolean returnVal) {
  if (returnVal != EGL_TRUE) std::fprintf(stderr, "%s() returned %d\n", op, returnVal);
  // eglGetError clears the code it returns, so the loop ends once EGL_SUCCESS comes back.
  for (EGLint error = eglGetError(); error != EGL_SUCCESS; error = eglGetError()) {
    std::fprintf(stderr, "after %s() eglError %s (0x%x)\n", op, egl_error_name(error), error);
  }
}

void checkGlError(const char* op) {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "after %s() glError (0x%x)\n", op, error);
  }
}
