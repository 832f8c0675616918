// The GPU tests' own on-screen layer: "Benchmark", the size of the main
// display, opaque RGBX 8888, above every other layer and shown.
#pragma once

#include <gui/SurfaceControl.h>
#include <system/window.h>

class WindowSurface {
 public:
  // Builds and shows the layer; on failure prints why (standard error) and
  // stays without one.
  WindowSurface();

  // The layer's native window, or nullptr when there is no layer; valid
  // while this object lives.
  ANativeWindow* getSurface() const;

 private:
  android::sp<android::SurfaceControl> mSurfaceControl;
};
