/*
 * Prints EGL configurations as lines of named attributes: printEGLConfigurations fetches every
 * configuration of a display and hands each one to printEGLConfiguration, which walks a fixed
 * table of attribute codes paired with their names.
 */
#include "gpu/egl_config_print.h"

#include <cstdio>
#include <memory>
#include <new>

#include "gpu/egl_check.h"

namespace {

struct ConfigAttribute {
  EGLint attribute;
  const char* name;
};

// Pairs each attribute code with its own spelling, so the table prints the constant's name.
#define ATTRIBUTE(name) {name, #name}
static const ConfigAttribute kConfigAttributes[] = {
    ATTRIBUTE(EGL_BUFFER_SIZE),
    ATTRIBUTE(EGL_ALPHA_SIZE),
    ATTRIBUTE(EGL_BLUE_SIZE),
    ATTRIBUTE(EGL_GREEN_SIZE),
    ATTRIBUTE(EGL_RED_SIZE),
    ATTRIBUTE(EGL_DEPTH_SIZE),
    ATTRIBUTE(EGL_STENCIL_SIZE),
    ATTRIBUTE(EGL_CONFIG_CAVEAT),
    ATTRIBUTE(EGL_CONFIG_ID),
    ATTRIBUTE(EGL_LEVEL),
    ATTRIBUTE(EGL_MAX_PBUFFER_HEIGHT),
    ATTRIBUTE(EGL_MAX_PBUFFER_PIXELS),
    ATTRIBUTE(EGL_MAX_PBUFFER_WIDTH),
    ATTRIBUTE(EGL_NATIVE_RENDERABLE),
    ATTRIBUTE(EGL_NATIVE_VISUAL_ID),
    ATTRIBUTE(EGL_NATIVE_VISUAL_TYPE),
    ATTRIBUTE(EGL_SAMPLES),
    ATTRIBUTE(EGL_SAMPLE_BUFFERS),
    ATTRIBUTE(EGL_SURFACE_TYPE),
    ATTRIBUTE(EGL_TRANSPARENT_TYPE),
    ATTRIBUTE(EGL_TRANSPARENT_RED_VALUE),
    ATTRIBUTE(EGL_TRANSPARENT_GREEN_VALUE),
    ATTRIBUTE(EGL_TRANSPARENT_BLUE_VALUE),
    ATTRIBUTE(EGL_BIND_TO_TEXTURE_RGB),
    ATTRIBUTE(EGL_BIND_TO_TEXTURE_RGBA),
    ATTRIBUTE(EGL_MIN_SWAP_INTERVAL),
    ATTRIBUTE(EGL_MAX_SWAP_INTERVAL),
    ATTRIBUTE(EGL_LUMINANCE_SIZE),
    ATTRIBUTE(EGL_ALPHA_MASK_SIZE),
    ATTRIBUTE(EGL_COLOR_BUFFER_TYPE),
    ATTRIBUTE(EGL_RENDERABLE_TYPE),
    ATTRIBUTE(EGL_CONFORMANT),
};
#undef ATTRIBUTE

}  // namespace

void printEGLConfiguration(FILE* out, EGLDisplay dpy, EGLConfig config) {
  for (const ConfigAttribute& entry : kConfigAttributes) {
    EGLint value = -1;
    EGLBoolean read = eglGetConfigAttrib(dpy, config, entry.attribute, &value);
    // Reading the error after each query clears it, so one unsupported attribute skips only its
    // own entry instead of carrying into the next; a skipped attribute prints nothing.
    EGLint error = eglGetError();
    if (read == EGL_TRUE && error == EGL_SUCCESS) {
      std::fprintf(out, " %s: ", entry.name);
      std::fprintf(out, "%d (0x%x)", value, value);
    }
  }
  std::fprintf(out, "\n");
}

bool printEGLConfigurations(EGLDisplay dpy) {
  EGLint numConfig = 0;
  // A first call with no array only counts the configurations.
  EGLBoolean result = eglGetConfigs(dpy, nullptr, 0, &numConfig);
  checkEglError("eglGetConfigs", result);
  if (result == EGL_FALSE) return false;
  std::printf("Number of EGL configurations: %d\n", numConfig);
  size_t count = static_cast<size_t>(numConfig > 0 ? numConfig : 0);
  // One slot more than the count keeps the array non-empty when the display has no configurations.
  std::unique_ptr<EGLConfig[]> configs(new (std::nothrow) EGLConfig[count + 1]);
  if (!configs) {
    std::printf("Could not allocate configs.\n");
    return false;
  }
  // The second call fills the array and rewrites numConfig with how many it stored, which bounds
  // the loop below.
  result = eglGetConfigs(dpy, configs.get(), numConfig, &numConfig);
  checkEglError("eglGetConfigs", result);
  if (result == EGL_FALSE) return false;
  for (EGLint i = 0; i < numConfig; ++i) {
    std::printf("Configuration %d\n", i);
    printEGLConfiguration(stdout, dpy, configs[i]);
  }
  return true;
}
