// What the tool knows of each chip of the family: one row per chip.
#pragma once

struct Chip {
  const char* id;     // "vn4830": the chip text of the platform table
  const char* match;  // selects the row's facts: the text that occurs in
                      // ro.board.platform on the chip's boards
  int firstAndroid;   // oldest Android release of the platform table (7 to 11)
  const char* const* qosLines;  // bus-priority line table (common/qos_tables.h)
  int clusters;          // CPU clusters; with 2, cpu4 and thermal_zone1 are
                         // driven too
  bool maliPowerPolicy;  // GPU performance also keeps the Mali GPU powered
  bool powerVrGpu;       // a PowerVR GPU: its load is devfreq's load node
  int perfReferenceMs;   // -gpu perf: time of 200 frames at 1920 x 1080, 0
                         // for none
};

// The chips, in the order of the platform table.
extern const Chip kChips[];
extern const int kChipCount;

// The facts of the chip whose match text occurs in the platform string
// (the first such row), or of no chip: one cluster, no special GPU, no
// performance reference.
const Chip& chip_of_platform(const char* platform);

// The Android release tags of the platform table, "ANDROID7" to "ANDROID11".
const char* android_tag(int release);
constexpr int kLastAndroid = 11;
