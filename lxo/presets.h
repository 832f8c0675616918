// The per-chip scenes of -c: a set of windows shown at once while the
// accelerator loads the memory bus.
#pragma once

#include <cstdint>

#include "lxo/lxo_config.h"

constexpr int kPresetWindows = 4;

struct chip_scene {
  win_cfg windows[kPresetWindows];
  file_cfg buffers[kPresetWindows];
  int count;       // windows committed: the first count of the four
  uint32_t level;  // bandwidth load level
};

// Reads <chip>[#<level>], printing the chip-name line. For a known chip
// fills the scene and returns 0; otherwise prints the unknown-chip line and
// returns -1.
int chip_scene_of(const char* text, chip_scene* scene);

// -c: builds the chip's scene, starts the bandwidth load and commits the
// scene. -1 for an unknown chip; 0 when the scene could not be shown (a
// scene on screen never returns).
int parse_chip(const char* text);
