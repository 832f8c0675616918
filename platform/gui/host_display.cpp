/*
 * Opens one X connection on first use and reports its default screen's size, with the orientation
 * taken from ro.sf.hwrotation.
 */
#include "host_display.h"

#include <X11/Xlib.h>
#include <cutils/properties.h>

#include <cstdlib>

void* host_x_display() {
  // A failed open stays nullptr for the rest of the process.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

bool host_main_display(HostDisplay* out) {
  auto* display = static_cast<Display*>(host_x_display());
  if (display == nullptr) return false;
  int screen = DefaultScreen(display);
  out->width = static_cast<uint32_t>(DisplayWidth(display, screen));
  out->height = static_cast<uint32_t>(DisplayHeight(display, screen));
  char degrees[PROPERTY_VALUE_MAX];
  property_get("ro.sf.hwrotation", degrees, "0");
  // Degrees become quarter turns masked to 0..3: 270 gives 3, 450 gives 1.
  out->orientation = (std::atoi(degrees) / 90) & 3;
  return true;
}
