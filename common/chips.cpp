#include "common/chips.h"

#include <cstring>

#include "common/qos_tables.h"

// Most chips are matched by their bare number, as the boards' platform
// strings have always been compared. Fields in the order of struct Chip.
const Chip kChips[] = {
    {"vn4820", "4820", 7, kQosLinesVn4820, 1, true, false, 14000},
    {"vn4810", "4810", 7, kQosLinesVn4810, 2, true, false, 9600},
    {"vn4830", "vn4830", 8, kQosLinesVn4830, 1, false, false, 22000},
    {"vn4860c", "vn4860c", 8, kQosLinesVn4860c, 1, false, false, 51200},
    {"vn4840", "4840", 8, kQosLinesVn4840, 1, false, false, 51200},
    {"vn4850", "4850", 7, kQosLinesVn4850, 2, false, true, 19200},
    {"vn487x", "vn487x", 10, kQosLinesVn487x, 1, false, false, 0},
};
const int kChipCount = sizeof kChips / sizeof kChips[0];

namespace {

const Chip kNoChip = {"", "", kLastAndroid + 1, nullptr, 1, false, false, 0};

}  // namespace

const Chip& chip_of_platform(const char* platform) {
  for (const Chip& chip : kChips)
    if (std::strstr(platform, chip.match) != nullptr) return chip;
  return kNoChip;
}

const char* android_tag(int release) {
  static const char* const kTags[] = {"ANDROID7", "ANDROID8", "ANDROID9", "ANDROID10", "ANDROID11"};
  return kTags[release - 7];
}
