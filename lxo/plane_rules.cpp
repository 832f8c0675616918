/*
 * Decides which hardware plane may show each window and how big window 0 of the preset scene
 * becomes on a given mode, using only plane traits and mode sizes. Window 0 takes a primary plane,
 * window 1 an overlay that lists NV12 or NV21, window 2 an overlay that lists neither, and window
 * 3 a cursor plane.
 */
#include "lxo/plane_rules.h"

#include <algorithm>

bool plane_suits_window(uint32_t win_id, const PlaneTraits& plane, bool any_primary) {
  switch (win_id) {
    case 0:
      return plane.kind == kPrimary && (plane.lists_nv || (any_primary && plane.lists_formats));
    case 1:
      return plane.kind == kOverlay && plane.lists_nv;
    case 2:
      return plane.kind == kOverlay && !plane.lists_nv;
    case 3:
      return plane.kind == kCursor;
    default:
      return false;
  }
}

namespace {

bool within(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

// Upper limits for window 0 by buffer width. For example, a 4096 buffer on 3840 x 2160 gives 2480
// x 1320, and a 1920 buffer on 1920 x 1080 gives 1080 x 668. Any other buffer width gives 0 x 0.
Size caps(uint32_t buffer_width, uint32_t hdisplay, uint32_t vdisplay) {
  switch (buffer_width) {
    case 1920:
      return {within(hdisplay, 961, 1920) ? 1080u : 560u, vdisplay > 540 ? 668u : 320u};
    case 4096:
      return {within(hdisplay, 2161, 4096) ? 2480u : within(hdisplay, 1081, 2160) ? 1320u : 620u,
              within(vdisplay, 1081, 2160) ? 1320u : 620u};
    default:
      return {0, 0};
  }
}

}  // namespace

// Each side is the smaller of the mode's size and the limit, so 3840 x 2160 with a 4096 buffer
// becomes 2480 x 1320.
Size preset_window0_size(uint32_t buffer_width, uint32_t hdisplay, uint32_t vdisplay) {
  const Size cap = caps(buffer_width, hdisplay, vdisplay);
  return {std::min(hdisplay, cap.width), std::min(vdisplay, cap.height)};
}

// A value of 32768 or more is read as 16.16, so 1920 << 16 shows as 1920. Smaller values are shown
// as they are.
int shown_value(uint32_t value) { return static_cast<int>(value >= 32768 ? value >> 16 : value); }
