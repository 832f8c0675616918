#include "common/platform_lookup.h"

#include <cutils/properties.h>

#include <cstring>

#include "common/chips.h"

int platformId = -1;
const char* const* qosLines = nullptr;
int qosLineCount = 0;
int gpuLineTag = -1;

PlatformRow platform_row(int id) {
  for (int c = 0; c < kChipCount; ++c) {
    const Chip& chip = kChips[c];
    int releases = kLastAndroid - chip.firstAndroid + 1;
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

int getplatform() {
  char platform[PROPERTY_VALUE_MAX];
  char sdk[PROPERTY_VALUE_MAX];
  property_get("ro.board.platform", platform, "NONE");
  property_get("ro.vnsdk.version", sdk, "NONE");
  int row = find_platform_row(platform, sdk);
  // Nothing matched now: an earlier match stays in force.
  if (row != -1) {
    platformId = row;
    qosLines = platform_row(row).lines;
  }
  if (platformId == -1) return -1;
  getLineTag();
  return platformId;
}

void getLineTag() {
  if (std::strstr(qosLines[0], "tag_END") != nullptr) {
    qosLineCount = 0;
    return;
  }
  int end = 0;
  for (; std::strstr(qosLines[end], "tag_END") == nullptr; ++end) {
    if (std::strstr(qosLines[end], "gpu") != nullptr ||
        std::strstr(qosLines[end], "rogue") != nullptr) {
      gpuLineTag = end;
    }
  }
  qosLineCount = end / 3;
}
