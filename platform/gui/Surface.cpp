// The layer's native window: its format is the X visual id of the window,
// which is what EGL reports as the native visual of matching configurations.
#include <gui/Surface.h>

#include <android/native_window.h>

#include <cerrno>

namespace android {

Surface::Surface(void* display, unsigned long window, int format, int width, int height)
    : ANativeWindow{}, format_(format), width_(width), height_(height) {
  query = hook_query;
  host_display = display;
  host_window = window;
}

int Surface::hook_query(const ANativeWindow* window, int what, int* value) {
  const auto* self = static_cast<const Surface*>(window);
  if (value == nullptr) return -EINVAL;
  switch (what) {
    case NATIVE_WINDOW_WIDTH:
      *value = self->width_;
      return 0;
    case NATIVE_WINDOW_HEIGHT:
      *value = self->height_;
      return 0;
    case NATIVE_WINDOW_FORMAT:
      *value = self->format_;
      return 0;
    default:
      return -EINVAL;
  }
}

}  // namespace android

// Every native window of the host compositor is a Surface.
void ANativeWindow_acquire(ANativeWindow* window) {
  static_cast<android::Surface*>(window)->incStrong(window);
}

void ANativeWindow_release(ANativeWindow* window) {
  static_cast<android::Surface*>(window)->decStrong(window);
}
