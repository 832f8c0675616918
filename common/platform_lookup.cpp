#include "common/platform_lookup.h"

#include <cutils/properties.h>

#include <cstring>

#include "common/qos_tables.h"

int platformId = -1;
const char* const* qosLines = nullptr;
int qosLineCount = 0;
int gpuLineTag = -1;

const PlatformRow kPlatformRows[] = {
    {"vn4820", "ANDROID7", kQosLinesVn4820},   {"vn4820", "ANDROID8", kQosLinesVn4820},
    {"vn4820", "ANDROID9", kQosLinesVn4820},   {"vn4820", "ANDROID10", kQosLinesVn4820},
    {"vn4820", "ANDROID11", kQosLinesVn4820},  {"vn4810", "ANDROID7", kQosLinesVn4810},
    {"vn4810", "ANDROID8", kQosLinesVn4810},   {"vn4810", "ANDROID9", kQosLinesVn4810},
    {"vn4810", "ANDROID10", kQosLinesVn4810},  {"vn4810", "ANDROID11", kQosLinesVn4810},
    {"vn4830", "ANDROID8", kQosLinesVn4830},   {"vn4830", "ANDROID9", kQosLinesVn4830},
    {"vn4830", "ANDROID10", kQosLinesVn4830},  {"vn4830", "ANDROID11", kQosLinesVn4830},
    {"vn4860c", "ANDROID8", kQosLinesVn4860c}, {"vn4860c", "ANDROID9", kQosLinesVn4860c},
    {"vn4860c", "ANDROID10", kQosLinesVn4860c}, {"vn4860c", "ANDROID11", kQosLinesVn4860c},
    {"vn4840", "ANDROID8", kQosLinesVn4840},   {"vn4840", "ANDROID9", kQosLinesVn4840},
    {"vn4840", "ANDROID10", kQosLinesVn4840},  {"vn4840", "ANDROID11", kQosLinesVn4840},
    {"vn4850", "ANDROID7", kQosLinesVn4850},   {"vn4850", "ANDROID8", kQosLinesVn4850},
    {"vn4850", "ANDROID9", kQosLinesVn4850},   {"vn4850", "ANDROID10", kQosLinesVn4850},
    {"vn4850", "ANDROID11", kQosLinesVn4850},  {"vn487x", "ANDROID10", kQosLinesVn487x},
    {"vn487x", "ANDROID11", kQosLinesVn487x},
};
const int kPlatformRowCount = sizeof kPlatformRows / sizeof kPlatformRows[0];

int find_platform_row(const char* platform, const char* sdk) {
  for (int row = 0; row < kPlatformRowCount; ++row) {
    if (std::strstr(platform, kPlatformRows[row].chip) != nullptr &&
        std::strstr(sdk, kPlatformRows[row].androidTag) != nullptr) {
      return row;
    }
  }
  return -1;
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
    qosLines = kPlatformRows[row].lines;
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
