// Reporting pending EGL and GL errors of the GPU tests' set-up and frames.
#pragma once

#include <EGL/egl.h>

// Name of an EGL error code, "UNKNOWN" for a code outside the EGL range.
const char* egl_error_name(EGLint code);

// Reports a false result of `op`, then drains and reports every pending
// EGL error (standard error).
void checkEglError(const char* op, EGLBoolean returnVal = EGL_TRUE);

// Drains and reports every pending GL error (standard error).
void checkGlError(const char* op);
