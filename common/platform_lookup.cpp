/*
 * Numbers the platform table without storing it: each chip gives one row per release, from its
 * firstAndroid up to kLastAndroid. getplatform matches the board's two properties against these
 * rows, then records the row's bus-priority table and counts its groups.
 */
#include "common/platform_lookup.h"

#include <cutils/properties.h>

#include <cstring>

#include "common/chips.h"

PlatformRow platform_row(int id) {
  for (int c = 0; c < kChipCount; ++c) {
    const Chip& chip = kChips[c];
    int releases = kLastAndroid - chip.firstAndroid + 1;
    // Row ids run chip by chip. vn4820 holds rows 0 to 4 (ANDROID7 to ANDROID11), vn4810 holds 5
    // to 9, and vn4830 starts at 10 with ANDROID8.
    if (id < releases) return {chip.id, android_tag(chip.firstAndroid + id), chip.qosLines};
    id -= releases;
  }
  return {nullptr, nullptr, nullptr};
}

int find_platform_row(const char* platform, const char* sdk) {
  for (int id = 0;; ++id) {
    PlatformRow row = platform_row(id);
    if (row.chip == nullptr) return -1;
    if (std::strstr(platform, row.chip) != nullptr && std::strstr(sdk, row.androidTag) != nullptr) return id;
  }
}

int getplatform(Platform* platform) {
  char board[PROPERTY_VALUE_MAX];
  char sdk[PROPERTY_VALUE_MAX];
  // An unset property reads as "NONE", which holds no chip text and so matches no row.
  property_get("ro.board.platform", board, "NONE");
  property_get("ro.vnsdk.version", sdk, "NONE");
  int row = find_platform_row(board, sdk);
  // Nothing matched now: an earlier match stays in force.
  if (row != -1) {
    platform->id = row;
    platform->qosLines = platform_row(row).lines;
  }
  if (platform->id == -1) return -1;
  getLineTag(platform);
  return platform->id;
}

void getLineTag(Platform* platform) {
  const char* const* lines = platform->qosLines;
  if (std::strstr(lines[0], "tag_END") != nullptr) {
    platform->qosLineCount = 0;
    return;
  }
  int end = 0;
  // gpuLineTag keeps the last matching index. In the vn4820 table, the entries at 0, 1, 3 and 4
  // name the GPU, so it ends at 4.
  for (; std::strstr(lines[end], "tag_END") == nullptr; ++end) {
    if (std::strstr(lines[end], "gpu") != nullptr || std::strstr(lines[end], "rogue") != nullptr) {
      platform->gpuLineTag = end;
    }
  }
  // end is the marker's index; for example, 30 texts before it give 10 groups.
  platform->qosLineCount = end / 3;
}
