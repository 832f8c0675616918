/*
 * Holds one descriptor per chip and the two GPU kinds they refer to. chip_of_platform picks the
 * first row whose match text occurs in the platform string, and falls back to a descriptor of no
 * chip. android_tag turns a release number into its table tag. The row order of kChips is also the
 * chip order that the platform lookup numbers its rows by, chip by chip and then release by
 * release.
 */
#include "common/chips.h"

#include <cstring>

// The Mali kind takes the ARM printf callback in its OpenCL context; the PowerVR kind instead
// reads its load from devfreq.
const GpuKind kMaliGpu = {"Mali", "/vendor/lib/egl/libGLES_mali.so", true, false};
const GpuKind kPowerVrGpu = {"PowerVR", "/vendor/lib/libPVROCL.so", false, true};

namespace {

// A device name that changed with a platform level: `before` up to level
// from - 1, `since` from level `from` on.
constexpr const char* since_level(int from, const char* before, const char* since) {
  // ZYM_API_LEVEL is fixed at build time, so each table holds one name only. For example, a build
  // at 29 puts ff650000.vepu on the vn4810 video line, and a build at 28 puts ff650000.vpu_service
  // there.
  return ZYM_API_LEVEL >= from ? since : before;
}

}  // namespace

// Most chips are matched by their bare number, as the boards' platform
// strings have always been compared. Fields in the order of struct Chip;
// each bus-priority line: bus master, its platform device ("null" when it
// has none whose power must be switched), its priority register.
const Chip kChips[] = {
    {"vn4820", "4820", 7, 1, &kMaliGpu, true, 14000,
     {"gpu_r_qos",      "ffa30000.gpu",         "0xffaa0008",
      "gpu_w_qos",      "ffa30000.gpu",         "0xffaa0088",
      "vio0_lxo_qos",   "ff930000.lxo",         "0xffad0008",
      "vio1_lxo_qos",   "ff940000.lxo",         "0xffad0408",
      "vio2_tqa_r_qos", "ff920000.tqa",         "0xffad0808",
      "vio2_tqa_w_qos", "ff920000.tqa",         "0xffad0888",
      "vpu_qos",        "ff9a0000.vpu-service", "0xffae0008",
      "cpum_r_qos",     "null",                 "0xffa80088",
      "cpum_w_qos",     "null",                 "0xffa80108",
      "cpup_qos",       "null",                 "0xffa80008",
      "tag_END"}},
    {"vn4810", "4810", 7, 2, &kMaliGpu, true, 9600,
     {"gpu_qos",    "ff9a0000.gpu", "0xffae0008",
      "lxo-big_r",  "ff900000.lxo", "0xffac8008",
      "lxo-big_w",  "ff900000.lxo", "0xffac8088",
      "lxo-little", "ff8f0000.lxo", "0xffad0008",
      "tqa_r",      "ff680000.tqa", "0xffab0008",
      "tqa_w",      "ff680000.tqa", "0xffab0088",
      "video_m0",   since_level(29, "ff650000.vpu_service", "ff650000.vepu"), "0xffab8008",
      "cci_m0",     "null",         "0xffa50008",
      "cci_m1",     "null",         "0xffad8008",
      "tag_END"}},
    {"vn4830", "vn4830", 8, 1, &kMaliGpu, false, 22000,
     {"gpu_qos",  "ff400000.gpu",    "0xff520008",
      "lxo_m0",   "ff460000.lxo",    "0xff550108",
      "lxo_m1",   "ff470000.lxo",    "0xff550188",
      "tqa_rd_m", "ff480000.vn_tqa", "0xff550008",
      "tqa_wr_m", "ff480000.vn_tqa", "0xff550088",
      "cpu_qos",  "null",            "0xff508008",
      "tag_END"}},
    {"vn4860c", "vn4860c", 8, 1, &kMaliGpu, false, 51200,
     {"gpu_qos", "10091000.gpu", "0x1012d008",
      "lxo_qos", "1010e000.lxo", "0x1012f188",
      "tqa_qos", "1010c000.tqa", "0x1012f008",
      "vpu_qos", since_level(29, "10104000.vpu_service", "10106000.vepu"), "0x1012e008",
      "cpu_qos", "null",         "0x1012a008",
      "tag_END"}},
    {"vn4840", "4840", 8, 1, &kMaliGpu, false, 51200,
     {"gpu_0_qos",     "ff300000.gpu", "0xff710008",
      "gpu_1_qos",     "ff300000.gpu", "0xff710088",
      "lxo_qos",       "ff370000.lxo", "0xff760088",
      "vio_tqa_r_qos", "ff390000.tqa", "0xff760208",
      "vio_tqa_w_qos", "ff390000.tqa", "0xff760288",
      "vpu_qos",       "vpu_combo",    "0xff778008",
      "cpu_qos",       "null",         "0xff700008",
      "tag_END"}},
    {"vn4850", "4850", 7, 2, &kPowerVrGpu, false, 19200,
     {"gpu_rogue_qos", "ffa30000.rogue-g6110", "0xffa30008",
      "lxo_qos",       "ff930000.lxo",         "0xffad0308",
      "vpu_w_qos",     "ff9a0000.vpu_combo",   "0xffae0108",
      "cpup_qos",      "null",                 "0xffa90008",
      "cci_r_qos",     "null",                 "0xffaa0008",
      "cci_w_qos",     "null",                 "0xffaa0088",
      "tag_END"}},
    {"vn487x", "vn487x", 10, 1, &kMaliGpu, false, 0, {"tag_END"}},
};
// There are seven rows. With their firstAndroid values, they yield 5+5+4+4+4+5+2 = 29 rows of the
// platform table.
const int kChipCount = sizeof kChips / sizeof kChips[0];

namespace {

// A firstAndroid of kLastAndroid + 1 gives this descriptor no release (11 - 12 + 1 = 0), and its
// line table is the end marker alone.
const Chip kNoChip = {"", "", kLastAndroid + 1, 1, &kMaliGpu, false, 0, {"tag_END"}};

}  // namespace

const Chip& chip_of_platform(const char* platform) {
  // The first row whose match text occurs anywhere in the platform string wins, so a string
  // holding two match texts gets the earlier row. For example, a platform holding "4810" selects
  // the second row.
  for (const Chip& chip : kChips)
    if (std::strstr(platform, chip.match) != nullptr) return chip;
  return kNoChip;
}

const char* android_tag(int release) {
  static const char* const kTags[] = {"ANDROID7", "ANDROID8", "ANDROID9", "ANDROID10", "ANDROID11"};
  // The array is indexed by release - 7, so 7 gives ANDROID7 and 11 gives ANDROID11. platform_row
  // only passes releases from a chip's firstAndroid up to kLastAndroid.
  return kTags[release - 7];
}
