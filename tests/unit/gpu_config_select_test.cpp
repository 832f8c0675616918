// Choosing the window's EGL configuration: the -22 and -2 results, on
// Mesa's surfaceless display (it needs no X server; its configurations
// carry native visual id 0, which never counts as a match).
#define EGL_EGLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include "gpu/EGLUtils.h"
#include "harness/host_drivers.h"

namespace {

const EGLint kPbufferConfig[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT, EGL_NONE};

EGLDisplay surfaceless_display() {
  return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

TEST(GpuConfigSelect, BadValuesAndNothingMatching) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  EGLDisplay dpy = surfaceless_display();
  ASSERT_NE(dpy, EGL_NO_DISPLAY);
  EGLConfig unset = reinterpret_cast<EGLConfig>(0x1234);
  EGLConfig config = unset;

  // Not initialised yet: counting the configurations fails.
  EXPECT_EQ(EGLUtils::selectConfigForPixelFormat(dpy, kPbufferConfig, 1, &config), -22);
  eglGetError();
  ASSERT_EQ(eglInitialize(dpy, nullptr, nullptr), EGL_TRUE);

  struct Case {
    const char* what;
    const EGLint* attrs;
    int32_t format;
    EGLConfig* out;
    int status;
  };
  static const EGLint kUnknownAttribute[] = {0x7FFF, 0, EGL_NONE};
  const Case kCases[] = {
      {"no attribute list", nullptr, 1, &config, -22},
      {"no result place", kPbufferConfig, 1, nullptr, -22},
      {"choosing fails", kUnknownAttribute, 1, &config, -22},
      {"visual id 0 is no match, even for format 0", kPbufferConfig, 0, &config, -2},
      {"no configuration of this format", kPbufferConfig, 0x21, &config, -2},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(EGLUtils::selectConfigForPixelFormat(dpy, c.attrs, c.format, c.out), c.status)
        << c.what;
    EXPECT_EQ(config, unset) << c.what;
    eglGetError();
  }
  // The display stays initialised, as the tests leave theirs: Mesa's
  // eglTerminate leaves a block behind that LeakSanitizer reports.
}

}  // namespace
