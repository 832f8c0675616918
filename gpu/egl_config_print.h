// Listing EGL configurations attribute by attribute.
#pragma once

#include <EGL/egl.h>

#include <cstdio>

// One line on out: " NAME: value (0xvalue)" for every readable attribute.
void printEGLConfiguration(FILE* out, EGLDisplay dpy, EGLConfig config);

// "Number of EGL configurations: N", then each configuration numbered from
// 0 with its line, on standard output; false when they could not all be
// listed.
bool printEGLConfigurations(EGLDisplay dpy);
