// Choosing the EGL configuration that matches a native window's format.
#pragma once

#include <EGL/egl.h>
#include <utils/Errors.h>

namespace EGLUtils {

// Among the configurations EGL chooses for attrs, in EGL's order, stores
// the first whose native visual id is at least 1 and equals format.
// Returns 0, -22 (no attrs, no outConfig, or an EGL query failed) or -2
// (nothing matches).
android::status_t selectConfigForPixelFormat(EGLDisplay dpy, const EGLint* attrs, int32_t format,
                                             EGLConfig* outConfig);

}  // namespace EGLUtils
