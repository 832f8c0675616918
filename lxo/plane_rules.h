// The plane-commit rules that need no device: which plane suits a window,
// the preset scene's size limits and how committed values are shown.
#pragma once

#include <cstdint>

// Values of a plane's "type" property.
enum PlaneKind : uint64_t { kOverlay = 0, kPrimary = 1, kCursor = 2 };

struct PlaneTraits {
  uint64_t kind;
  bool lists_nv;       // NV12 or NV21 among its formats
  bool lists_formats;  // any format at all
};

// Whether a plane of these traits may show window win_id. any_primary:
// window 0 takes any primary plane with formats (a preset whose first
// buffer is 1920 pixels wide).
bool plane_suits_window(uint32_t win_id, const PlaneTraits& plane, bool any_primary);

struct Size {
  uint32_t width, height;
};

// The preset scene's window 0 on a mode of that size, its buffer being
// buffer_width pixels wide.
Size preset_window0_size(uint32_t buffer_width, uint32_t hdisplay, uint32_t vdisplay);

// A committed value as the narration shows it: 16.16 values in whole
// pixels.
int shown_value(uint32_t value);
