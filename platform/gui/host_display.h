// The X server that stands in for the compositor and its main display.
#pragma once

#include <cstdint>

struct HostDisplay {
  uint32_t width;
  uint32_t height;
  int orientation;  // 0 to 3: quarter turns, as the compositor counts them
};

// The process's connection to the X server named by DISPLAY (an X Display*),
// opened on first use and kept until exit; nullptr when none can be reached.
void* host_x_display();

// Size of the X screen and the orientation set by ro.sf.hwrotation; false
// when no X server can be reached.
bool host_main_display(HostDisplay* out);
