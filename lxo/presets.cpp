/*
 * Turns a -c argument of the form <chip>[#<level>] into a four-window scene and a load level from
 * a fixed per-chip table, then starts the memory-bus load and commits the scene. chip_scene_of
 * only fills the records. parse_chip adds the load thread and the commit, in that order, so the
 * load is already running when the planes go on screen.
 */
#include "lxo/presets.h"

#include <pthread.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "lxo/ddr_load.h"
#include "lxo/formats.h"
#include "lxo/plane_commit.h"
#include "lxo/window_buffer_args.h"

namespace {

constexpr int kChipNameLength = 6;

// One window of a scene: the plane kind, its source size (which is also
// its buffer's size; 0 x 0: the display's) and its buffer's format.
struct PresetWindow {
  uint32_t win_id, width, height;
  const char* format;
};

using Windows = std::array<PresetWindow, kPresetWindows>;

struct ChipPreset {
  const char* chip;
  uint32_t level;  // when none or 0 is given
  int count;
  Windows windows;
};

// The scene most chips use as it is.
constexpr Windows kCommon = {{{0, 4096, 2160, "NV12"}, {1, 0, 0, "AR24"}, {2, 0, 0, "AR24"}, {3, 0, 0, "AR24"}}};

// Chip names are compared whole against the first six characters of the argument. count picks how
// many leading rows are committed, so the fourth row of every entry is filled but never shown.
const ChipPreset kPresets[] = {
    {"vn4900", 4, 2, Windows{{{0, 4096, 2160, "NV12"}, {1, 1920, 1080, "AR24"}, {2, 0, 0, "AR24"}, {3, 0, 0, "AR24"}}}},
    {"vn4820", 32, 2, kCommon},
    {"vn4840", 4, 3, Windows{{{0, 4096, 2160, "NV12"}, {1, 1920, 1080, "AR24"}, {3, 1920, 1080, "AR24"}, {3, 0, 0, "AR24"}}}},
    {"vn4830", 32, 3, Windows{{{1, 1920, 1080, "AR24"}, {3, 0, 0, "AR24"}, {0, 0, 0, "AR24"}, {3, 0, 0, "AR24"}}}},
    {"vn4850", 1, 2, kCommon},
    {"vn4810", 1, 2, kCommon},
};

// The windows' own format texts; only the buffers' formats are shown.
const char* const kWindowFormats[kPresetWindows] = {"NV12", "AR24", "AR24", "AR24"};

void set_format(char (&text)[kFormatTextSize], uint32_t* fourcc, const char* format) {
  std::memcpy(text, format, kFormatTextSize);
  *fourcc = util_format_fourcc(format);
}

}  // namespace

int chip_scene_of(const char* text, chip_scene* scene) {
  // The buffer holds one character more than is copied and is zeroed first, so the name stays
  // terminated even when the argument is longer than six characters.
  char chip[kChipNameLength + 1] = {};
  std::strncpy(chip, text, kChipNameLength);
  std::printf("Chip name = %s \n", chip);
  const ChipPreset* preset = nullptr;
  for (const ChipPreset& candidate : kPresets) {
    if (std::strcmp(candidate.chip, chip) == 0) preset = &candidate;
  }
  if (preset == nullptr) {
    std::printf("Unknown chip type \n ");
    return -1;
  }
  *scene = chip_scene{};
  scene->count = preset->count;
  scene->level = 0;
  // The level follows a '#' placed right after the six name characters. "vn4820#8" gives 8.
  // "vn4820", "vn4820#0" and "vn4820#x" all fall back to the table's 32.
  if (std::strlen(text) > kChipNameLength && text[kChipNameLength] == '#') {
    char* end;
    scene->level = read_u32(text + kChipNameLength + 1, &end);
  }
  if (scene->level == 0) scene->level = preset->level;
  for (int i = 0; i < kPresetWindows; ++i) {
    const PresetWindow& row = preset->windows[i];
    win_cfg& window = scene->windows[i];
    window.win_id = row.win_id;
    window.src_w = row.width;
    window.src_h = row.height;
    // The window's format comes from kWindowFormats by position and the buffer's from the row. In
    // "vn4830", window 2 is therefore NV12 while its buffer is AR24.
    set_format(window.format_str, &window.fourcc, kWindowFormats[i]);
    file_cfg& buffer = scene->buffers[i];
    buffer.width = row.width;
    buffer.height = row.height;
    set_format(buffer.format_str, &buffer.fourcc, row.format);
  }
  return 0;
}

int parse_chip(const char* text) {
  chip_scene scene;
  if (chip_scene_of(text, &scene) != 0) return -1;
  pthread_t thread;
  // The thread handle is never joined. lxo_set only returns when the commit fails, so reaching the
  // return means the scene was not shown.
  improve_system_DDR_load_by_tqa(&thread, &scene.level);
  lxo_set(scene.windows, scene.buffers, scene.count, 1);
  return 0;
}
