// One layer as an X window: its order is recorded, and the top-most order
// raises the window above every other when it is shown.
#include <gui/SurfaceControl.h>

#include <X11/Xlib.h>

#include <utility>

namespace android {

SurfaceControl::SurfaceControl(void* display, unsigned long window, std::string name,
                               uint32_t width, uint32_t height, PixelFormat format, uint32_t flags,
                               int visualFormat)
    : display_(display),
      window_(window),
      name_(std::move(name)),
      width_(width),
      height_(height),
      format_(format),
      flags_(flags),
      visual_format_(visualFormat) {}

SurfaceControl::~SurfaceControl() {
  // Destroying and syncing removes the layer from the screen before the destructor returns.
  XDestroyWindow(static_cast<Display*>(display_), window_);
  XSync(static_cast<Display*>(display_), False);
}

sp<Surface> SurfaceControl::getSurface() {
  // The Surface is made on first request and returned again after, so every caller shares one
  // native window.
  if (surface_ == nullptr) {
    surface_ = new Surface(display_, window_, visual_format_, static_cast<int>(width_),
                           static_cast<int>(height_));
  }
  return surface_;
}

status_t SurfaceControl::applyLayer(int32_t layer) {
  layer_ = layer;
  // Any order raises a shown window to the top; the value itself is only stored.
  if (shown_) XRaiseWindow(static_cast<Display*>(display_), window_);
  return NO_ERROR;
}

status_t SurfaceControl::applyShow() {
  auto* display = static_cast<Display*>(display_);
  // XMapRaised maps the window above its siblings; XSync waits until the server has done so, and
  // only then is the layer marked shown.
  XMapRaised(display, window_);
  XSync(display, False);
  shown_ = true;
  return NO_ERROR;
}

#if ZYM_API_LEVEL <= 27
// At API level 27 and below these steps run at once on the control instead of through a
// Transaction.
status_t SurfaceControl::setLayer(int32_t layer) { return applyLayer(layer); }
status_t SurfaceControl::show() { return applyShow(); }
#endif

}  // namespace android
