// Which chip and Android release the board is, and the chip's bus-priority
// line table.
#pragma once

// What the look-up found; a command keeps its own and hands it on.
struct Platform {
  // Row of the platform table that matched, -1 while none has.
  int id = -1;
  // The matched row's bus-priority line table: groups of three texts (bus
  // master, platform device or "null", priority register address), ended
  // by an entry containing "tag_END".
  const char* const* qosLines = nullptr;
  // Number of whole groups in qosLines.
  int qosLineCount = 0;
  // Index in qosLines of the last entry naming the GPU device, -1 if none.
  int gpuLineTag = -1;
};

// A row of the platform table: a chip (common/chips.h) with one of its
// Android releases, in chip order and then release order.
struct PlatformRow {
  const char* chip;        // found by substring in ro.board.platform
  const char* androidTag;  // found by substring in ro.vnsdk.version
  const char* const* lines;
};

// Row `id` of the platform table; all nullptr past its end.
PlatformRow platform_row(int id);

// First row whose chip occurs in `platform` and whose tag occurs in `sdk`,
// or -1.
int find_platform_row(const char* platform, const char* sdk);

// Looks the board up in the platform table and records the row and its
// table in *platform (an earlier match stays when nothing matches now);
// returns the row or -1.
int getplatform(Platform* platform);

// Sets qosLineCount and gpuLineTag from qosLines.
void getLineTag(Platform* platform);
