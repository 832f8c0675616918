// The GPU tests' EGL set-up on their layer, in the steps the tests share.
// Each step prints its own diagnostics (standard error) and returns
// kSetupReady to go on, or the value the test returns (0 or 1).
#pragma once

#include <EGL/egl.h>

#include "gpu/WindowSurface.h"

struct EglSession {
  EGLDisplay dpy = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  EGLint width = 0;
  EGLint height = 0;
};

constexpr int kSetupReady = -1;

// Window configuration list: window surfaces, OpenGL ES 2.
extern const EGLint kWindowConfigAttribs[];
// Context list: client version 2.
extern const EGLint kContextAttribs[];

// Default display, initialised, "EGL version" printed.
int egl_open_display(EglSession* s);

// Configuration for the window's format, reported, and a window surface.
int egl_window_surface(EglSession* s, const WindowSurface& window);

// Context made current, then egl_report_surface.
int egl_make_current(EglSession* s);

// Reads the current surface's size into s and prints "Window dimensions"
// and the GL version, vendor, renderer and extension strings.
void egl_report_surface(EglSession* s);
