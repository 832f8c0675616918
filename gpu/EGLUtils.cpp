/*
 * Picks the EGL configuration whose native visual id equals a window's pixel format, scanning the
 * configurations eglChooseConfig returns in EGL's order.
 */
#include "gpu/EGLUtils.h"

#include <cstddef>
#include <vector>

namespace EGLUtils {

android::status_t selectConfigForPixelFormat(EGLDisplay dpy, const EGLint* attrs, int32_t format,
                                             EGLConfig* outConfig) {
  if (attrs == nullptr || outConfig == nullptr) return android::BAD_VALUE;
  EGLint numConfigs = 0;
  if (eglGetConfigs(dpy, nullptr, 0, &numConfigs) == EGL_FALSE) return android::BAD_VALUE;
  // The total count of configurations sizes the array, as eglChooseConfig can return no more than
  // exist; with a count of 0 the array is empty, the loop reads nothing and the result is
  // NAME_NOT_FOUND.
  std::vector<EGLConfig> configs(static_cast<size_t>(numConfigs > 0 ? numConfigs : 0));
  EGLint n = 0;
  if (eglChooseConfig(dpy, attrs, configs.data(), numConfigs, &n) == EGL_FALSE) {
    return android::BAD_VALUE;
  }
  // Only what EGL stored in the array is read, whatever count it reports.
  for (EGLint i = 0; i < n && i < numConfigs; ++i) {
    EGLint visual = 0;
    if (eglGetConfigAttrib(dpy, configs[i], EGL_NATIVE_VISUAL_ID, &visual) == EGL_TRUE &&
        visual >= 1 && visual == format) {
      *outConfig = configs[i];
      return android::NO_ERROR;
    }
  }
  return android::NAME_NOT_FOUND;
}

}  // namespace EGLUtils
