// The display test's core: windows placed on hardware planes of an active
// display, one atomic commit per window.
#pragma once

#include <xf86drmMode.h>

#include <cstdint>

#include "lxo/lxo_config.h"

// Opens the display driver, finds (or switches on) a CRTC and commits each
// of the first count windows with its buffer, narrating on standard error;
// then keeps the planes on screen for good. preset: the chip scenes' rules
// (planes cleared first, sizes and stacking set here, records changed).
// Returns only on failure: the failed open's or capability call's result,
// otherwise -19.
int lxo_set(win_cfg* windows, file_cfg* buffers, int count, int preset);

// Takes every plane of the CRTC whose bit is crtc_bit off its CRTC in one
// commit. 0, -12 without a request, -19 for an unreadable plane, 1 for a
// property that cannot be added, or the commit's error.
int DisablePlanes(int fd, drmModePlaneRes* planes, uint32_t crtc_bit);
