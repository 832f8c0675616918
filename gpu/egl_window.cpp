/*
 * Sets up EGL on the test layer in steps that a test calls in order: egl_open_display,
 * egl_window_surface, egl_make_current. Each step fills the shared EglSession that the next one
 * reads, and a failure stops the test. The configuration is chosen to match the native window's
 * pixel format among the window-capable OpenGL ES 2 configurations.
 */
#include "gpu/egl_window.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "gpu/EGLUtils.h"
#include "gpu/egl_check.h"
#include "gpu/egl_config_print.h"

const EGLint kWindowConfigAttribs[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT, EGL_NONE};
const EGLint kContextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

int egl_open_display(EglSession* s) {
  // Drains errors left from before, so the reports that follow belong to this set-up.
  checkEglError("<init>");
  s->dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  checkEglError("eglGetDisplay");
  if (s->dpy == EGL_NO_DISPLAY) {
    std::fprintf(stderr, "eglGetDisplay returned EGL_NO_DISPLAY.\n");
    return 0;
  }
  EGLint majorVersion = 0, minorVersion = 0;
  EGLBoolean returnValue = eglInitialize(s->dpy, &majorVersion, &minorVersion);
  checkEglError("eglInitialize", returnValue);
  // Printed before the result is checked, so a failed initialisation shows whatever the version
  // holds, 0.0 if EGL wrote nothing.
  std::fprintf(stderr, "EGL version %d.%d\n", majorVersion, minorVersion);
  if (returnValue != EGL_TRUE) {
    std::fprintf(stderr, "eglInitialize failed\n");
    // A display failure returns 0, while the later steps return 1.
    return 0;
  }
  return kSetupReady;
}

int egl_window_surface(EglSession* s, const WindowSurface& window) {
  ANativeWindow* native = window.getSurface();
  // Starting from BAD_VALUE sends a window without a layer to the failure report.
  android::status_t status = android::BAD_VALUE;
  if (native != nullptr) {
    int format = 0;
    status = native->query(native, NATIVE_WINDOW_FORMAT, &format);
    if (status == 0) {
      status = EGLUtils::selectConfigForPixelFormat(s->dpy, kWindowConfigAttribs, format,
                                                    &s->config);
    }
  }
  if (status != 0) {
    std::fprintf(stderr, "EGLUtils::selectConfigForNativeWindow() returned %d", status);
    return 1;
  }
  checkEglError("EGLUtils::selectConfigForNativeWindow");
  std::fprintf(stderr, "Chose this configuration:\n");
  printEGLConfiguration(stderr, s->dpy, s->config);
  s->surface = eglCreateWindowSurface(s->dpy, s->config, native, nullptr);
  checkEglError("eglCreateWindowSurface");
  if (s->surface == EGL_NO_SURFACE) {
    std::fprintf(stderr, "gelCreateWindowSurface failed.\n");
    return 1;
  }
  return kSetupReady;
}

int egl_make_current(EglSession* s) {
  // The context shares with no other and asks for client version 2 through kContextAttribs.
  s->context = eglCreateContext(s->dpy, s->config, EGL_NO_CONTEXT, kContextAttribs);
  checkEglError("eglCreateContext");
  if (s->context == EGL_NO_CONTEXT) {
    std::fprintf(stderr, "eglCreateContext failed\n");
    return 1;
  }
  EGLBoolean returnValue = eglMakeCurrent(s->dpy, s->surface, s->surface, s->context);
  checkEglError("eglMakeCurrent", returnValue);
  if (returnValue != EGL_TRUE) return 1;
  // Runs after eglMakeCurrent because glGetString needs a current context.
  egl_report_surface(s);
  return kSetupReady;
}

void egl_report_surface(EglSession* s) {
  eglQuerySurface(s->dpy, s->surface, EGL_WIDTH, &s->width);
  checkEglError("eglQuerySurface");
  eglQuerySurface(s->dpy, s->surface, EGL_HEIGHT, &s->height);
  checkEglError("eglQuerySurface");
  std::fprintf(stderr, "Window dimensions: %d x %d\n", s->width, s->height);
  static const struct {
    const char* name;
    GLenum what;
  } kGlStrings[] = {{"Version", GL_VERSION},
                    {"Vendor", GL_VENDOR},
                    {"Renderer", GL_RENDERER},
                    {"Extensions", GL_EXTENSIONS}};
  for (const auto& entry : kGlStrings) {
    const GLubyte* text = glGetString(entry.what);
    std::fprintf(stderr, "GL %s = %s\n", entry.name,
                 text != nullptr ? reinterpret_cast<const char*>(text) : "(null)");
  }
}
