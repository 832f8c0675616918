// Finding the CRTC the display test shows its windows on: one already
// driving a display, or one switched on for a connected connector.
#pragma once

#include <xf86drmMode.h>

#include <cstdint>

#include "lxo/lxo_config.h"

struct DisplayPath {
  uint32_t crtc_id;
  int crtc_index;  // position in the resources' CRTC list
  uint32_t hdisplay, vdisplay;  // the display mode's size
};

// Narrates the search on standard error. wanted_crtc: a CRTC that may be
// switched on in the first pass. buffer0 (may be null): a buffer without a
// size becomes the mode-sized buffer a switched-on CRTC shows. false when
// no CRTC could be used (the reason printed).
bool find_display(int fd, const drmModeRes& resources, uint32_t wanted_crtc, file_cfg* buffer0, DisplayPath* path);
