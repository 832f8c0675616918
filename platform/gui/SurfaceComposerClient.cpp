// Host compositor client: layers are override-redirect X windows on the
// default screen, created unmapped and shown by a transaction.
#include <gui/SurfaceComposerClient.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "host_display.h"

namespace android {

// The client uses the host's X display; initCheck reports NO_INIT when there is none.
SurfaceComposerClient::SurfaceComposerClient() : display_(host_x_display()) {}

status_t SurfaceComposerClient::initCheck() const { return display_ != nullptr ? NO_ERROR : NO_INIT; }

sp<SurfaceControl> SurfaceComposerClient::createSurface(const String8& name, uint32_t w, uint32_t h,
                                                        PixelFormat format, uint32_t flags,
                                                        SurfaceControl*, int32_t, int32_t) {
  auto* display = static_cast<Display*>(display_);
  // Zero-sized layers are refused, since X cannot create a window with a width or height of 0.
  if (display == nullptr || w == 0 || h == 0) return nullptr;
  int screen = DefaultScreen(display);
  XSetWindowAttributes attributes = {};
  // override_redirect keeps the window manager from moving or decorating the layer, so it sits at
  // 0,0 at exactly w by h.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, screen);
  // The window is created unmapped; it appears only when applyShow maps it.
  Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, w, h, 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
  if (window == 0) return nullptr;
  XStoreName(display, window, name.c_str());
  // The window inherits the root's visual through CopyFromParent, which is the screen's default
  // visual, so that visual's id is the layer's format.
  int visual = static_cast<int>(XVisualIDFromVisual(DefaultVisual(display, screen)));
  return new SurfaceControl(display, window, name.c_str(), w, h, format, flags, visual);
}

#if ZYM_API_LEVEL >= 29
sp<IBinder> SurfaceComposerClient::getInternalDisplayToken() {
  if (host_x_display() == nullptr) return nullptr;
  // One token stands for the single host display: it is handed out only while an X display exists
  // and is the same object on every call.
  static sp<IBinder> token = new IBinder();
  return token;
}

status_t SurfaceComposerClient::getActiveDisplayConfig(const sp<IBinder>& token,
                                                       DisplayConfig* config) {
  HostDisplay host;
  // The token is not compared with the one handed out; any non-null token asks for the main host
  // display.
  if (token == nullptr || config == nullptr || !host_main_display(&host)) return BAD_VALUE;
  config->resolution.width = static_cast<int32_t>(host.width);
  config->resolution.height = static_cast<int32_t>(host.height);
  return NO_ERROR;
}

status_t SurfaceComposerClient::getDisplayState(const sp<IBinder>& token, ui::DisplayState* state) {
  HostDisplay host;
  if (token == nullptr || state == nullptr || !host_main_display(&host)) return BAD_VALUE;
  // The host orientation is cast straight to ui::Rotation, so both must use the same numbering.
  state->orientation = static_cast<ui::Rotation>(host.orientation);
  return NO_ERROR;
}
#else
sp<IBinder> SurfaceComposerClient::getBuiltInDisplay(int32_t id) {
  // Only the main display id gets a token; any other id gets null.
  if (id != ISurfaceComposer::eDisplayIdMain || host_x_display() == nullptr) return nullptr;
  static sp<IBinder> token = new IBinder();
  return token;
}

status_t SurfaceComposerClient::getDisplayInfo(const sp<IBinder>& token, DisplayInfo* info) {
  HostDisplay host;
  if (token == nullptr || info == nullptr || !host_main_display(&host)) return BAD_VALUE;
  info->w = host.width;
  info->h = host.height;
  info->orientation = static_cast<uint8_t>(host.orientation);
  return NO_ERROR;
}
#endif

#if ZYM_API_LEVEL <= 27
// The host applies each call at once; closing flushes them to the server.
void SurfaceComposerClient::openGlobalTransaction() {}

void SurfaceComposerClient::closeGlobalTransaction(bool) {
  // XSync sends every queued X request and waits for the server, so earlier window changes have
  // taken effect on return; the flag is ignored.
  if (auto* display = static_cast<Display*>(host_x_display())) XSync(display, False);
}
#else
SurfaceComposerClient::Transaction& SurfaceComposerClient::Transaction::setLayer(
    const sp<SurfaceControl>& sc, int32_t z) {
  // Transaction calls only queue their steps; nothing reaches X until apply.
  layers_.emplace_back(sc, z);
  return *this;
}

SurfaceComposerClient::Transaction& SurfaceComposerClient::Transaction::show(
    const sp<SurfaceControl>& sc) {
  shows_.push_back(sc);
  return *this;
}

status_t SurfaceComposerClient::Transaction::apply(bool) {
  status_t status = NO_ERROR;
  // Layer orders are applied before shows, so a layer ordered and shown in the same transaction is
  // raised by applyShow after its order is stored.
  for (auto& layer : layers_) {
    if (layer.first == nullptr || layer.first->applyLayer(layer.second) != NO_ERROR) {
      // A null control or a failed step makes the result BAD_VALUE, but the remaining entries are
      // still applied.
      status = BAD_VALUE;
    }
  }
  for (auto& control : shows_) {
    if (control == nullptr || control->applyShow() != NO_ERROR) status = BAD_VALUE;
  }
  // Both queues are emptied even on failure, so a reused Transaction never re-applies old entries.
  layers_.clear();
  shows_.clear();
  return status;
}
#endif

}  // namespace android
