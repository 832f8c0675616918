// What the tool knows of each chip of the family: one descriptor per chip,
// in one table. Subsystems ask the descriptor of the board's chip, never a
// chip name.
#pragma once

// What follows from the kind of GPU a chip has.
struct GpuKind {
  const char* name;           // "Mali", "PowerVR"
  const char* openclLibrary;  // the driver library carrying the OpenCL entry points
  // The OpenCL context takes the ARM printf callback and its buffer size;
  // without them a board whose platform string holds the chip's id gets a
  // context of the platform alone.
  bool openclArmPrintf;
  // Its load is read from devfreq's load node, not the driver's
  // utilisation node.
  bool devfreqLoad;
};

extern const GpuKind kMaliGpu;
extern const GpuKind kPowerVrGpu;

// A bus-priority line table: groups of three texts (bus master, platform
// device or "null", priority register address), ended by an entry
// containing "tag_END". Room for ten groups and the end marker.
constexpr int kMaxQosEntries = 31;

struct Chip {
  const char* id;     // "vn4830": the chip text of the platform table
  const char* match;  // selects the chip: the text that occurs in
                      // ro.board.platform on the chip's boards
  int firstAndroid;   // oldest Android release of the platform table (7 to 11)
  int clusters;       // CPU clusters; with 2, cpu4 and thermal_zone1 are
                      // driven too
  const GpuKind* gpu;
  bool maliPowerPolicy;  // GPU performance also keeps the Mali GPU powered
  int perfReferenceMs;   // -gpu perf: time of 200 frames at 1920 x 1080, 0
                         // for none
  const char* qosLines[kMaxQosEntries];  // at the platform level built for
};

// The chips, in the order of the platform table.
extern const Chip kChips[];
extern const int kChipCount;

// The descriptor of the chip whose match text occurs in the platform
// string (the first such row), or of no chip: one cluster, a Mali GPU
// without the power policy, no performance reference, no bus-priority
// lines.
const Chip& chip_of_platform(const char* platform);

// The Android release tags of the platform table, "ANDROID7" to "ANDROID11".
const char* android_tag(int release);
constexpr int kLastAndroid = 11;
