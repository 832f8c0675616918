// Listing EGL configurations attribute by attribute (standard error).
#pragma once

#include <EGL/egl.h>

// One line: " NAME: value (0xvalue)" for every readable attribute.
void printEGLConfiguration(EGLDisplay dpy, EGLConfig config);

// "Number of EGL configurations: N", then each configuration numbered from
// 0 with its line; false when they could not all be listed.
bool printEGLConfigurations(EGLDisplay dpy);
