/*
 * Builds the GPU tests' own layer: the main display's size is read through the API of the build's
 * level, the layer is created with its sides swapped when the display stands turned, then it is
 * put on top and shown in a transaction. The control is kept only when every step succeeded, so
 * getSurface returning nullptr is the one sign of any failure, already reported on standard error.
 */
#include "gpu/WindowSurface.h"

#include <gui/SurfaceComposerClient.h>

#include <cstdio>

using namespace android;

namespace {

constexpr PixelFormat kLayerFormat = PIXEL_FORMAT_RGBX_8888;
constexpr uint32_t kOpaque = 0x400;
// The largest int32_t value, so the layer ranks above any layer with a lower z order.
constexpr int32_t kTopMost = 0x7FFFFFFF;

struct DisplaySize {
  uint32_t width;
  uint32_t height;
  bool turned;  // 90 or 270 degrees
};

// The main display's size and whether it stands turned; false after the
// failure was reported.
bool main_display(DisplaySize* size) {
#if ZYM_API_LEVEL >= 29
  sp<IBinder> token = SurfaceComposerClient::getInternalDisplayToken();
  if (token == nullptr) {
    std::fprintf(stderr, "ERROR: no display\n");
    return false;
  }
  DisplayConfig config;
  ui::DisplayState state;
  if (SurfaceComposerClient::getActiveDisplayConfig(token, &config) != NO_ERROR ||
      SurfaceComposerClient::getDisplayState(token, &state) != NO_ERROR) {
    std::fprintf(stderr, "ERROR: unable to get display characteristics\n");
    return false;
  }
  size->width = static_cast<uint32_t>(config.resolution.getWidth());
  size->height = static_cast<uint32_t>(config.resolution.getHeight());
  // Only a quarter turn counts as turned; 0 and 180 degrees keep the sides as read.
  size->turned = state.orientation == ui::ROTATION_90 || state.orientation == ui::ROTATION_270;
#else
  sp<IBinder> token = SurfaceComposerClient::getBuiltInDisplay(ISurfaceComposer::eDisplayIdMain);
  DisplayInfo info;
  if (SurfaceComposerClient::getDisplayInfo(token, &info) != NO_ERROR) {
    std::fprintf(stderr, "ERROR: unable to get display characteristics\n");
    return false;
  }
  size->width = info.w;
  size->height = info.h;
  size->turned = info.orientation == DISPLAY_ORIENTATION_90 ||
                 info.orientation == DISPLAY_ORIENTATION_270;
#endif
  return true;
}

// Puts the layer on top and shows it; false after the failure was reported.
bool show_on_top(const sp<SurfaceControl>& control) {
#if ZYM_API_LEVEL <= 27
  SurfaceComposerClient::openGlobalTransaction();
  status_t err = control->setLayer(kTopMost);
  if (err != NO_ERROR) {
    std::fprintf(stderr, "SurfaceComposer::setLayer error: %#x\n", err);
    // Each failure closes the global transaction before returning, so it is never left open.
    SurfaceComposerClient::closeGlobalTransaction();
    return false;
  }
  err = control->show();
  if (err != NO_ERROR) {
    std::fprintf(stderr, "SurfaceComposer::show error: %#x\n", err);
    SurfaceComposerClient::closeGlobalTransaction();
    return false;
  }
  SurfaceComposerClient::closeGlobalTransaction();
#else
  // The chained transaction reports no status, so this path always returns true.
  SurfaceComposerClient::Transaction{}.setLayer(control, kTopMost).show(control).apply();
#endif
  return true;
}

}  // namespace

WindowSurface::WindowSurface() {
  sp<SurfaceComposerClient> client = new SurfaceComposerClient();
  status_t err = client->initCheck();
  if (err != NO_ERROR) {
    std::fprintf(stderr, "SurfaceComposerClient::initCheck error: %#x\n", err);
    return;
  }
  DisplaySize size;
  if (!main_display(&size)) return;
  // The sides swap when turned: a 1080 x 2340 mode read with the display at 90 degrees gives a
  // 2340 x 1080 layer.
  uint32_t width = size.turned ? size.height : size.width;
  uint32_t height = size.turned ? size.width : size.height;
  sp<SurfaceControl> control =
      client->createSurface(String8("Benchmark"), width, height, kLayerFormat, kOpaque);
  if (!SurfaceControl::isValid(control)) {
    std::fprintf(stderr, "Failed to create SurfaceControl\n");
    return;
  }
  if (!show_on_top(control)) return;
  // Assigned only after the layer is shown; any earlier return leaves the member null.
  mSurfaceControl = control;
}

ANativeWindow* WindowSurface::getSurface() const {
  if (mSurfaceControl == nullptr) return nullptr;
  return mSurfaceControl->getSurface().get();
}
