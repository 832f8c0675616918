/*
 * Defines each chip's bus-priority line table as a flat array of texts, read three at a time and
 * closed by a "tag_END" entry that a reader must stop at. Which video device name two of the
 * tables carry is settled by ZYM_API_LEVEL when the file is compiled.
 */
#include "common/qos_tables.h"

// Each row: bus master, its platform device ("null" when it has none whose
// power must be switched), physical address of its priority register.

const char* const kQosLinesVn4820[] = {
    "gpu_r_qos",      "ffa30000.gpu",         "0xffaa0008",
    "gpu_w_qos",      "ffa30000.gpu",         "0xffaa0088",
    "vio0_lxo_qos",   "ff930000.lxo",         "0xffad0008",
    "vio1_lxo_qos",   "ff940000.lxo",         "0xffad0408",
    "vio2_tqa_r_qos", "ff920000.tqa",         "0xffad0808",
    "vio2_tqa_w_qos", "ff920000.tqa",         "0xffad0888",
    "vpu_qos",        "ff9a0000.vpu-service", "0xffae0008",
    "cpum_r_qos",     "null",                 "0xffa80088",
    "cpum_w_qos",     "null",                 "0xffa80108",
    "cpup_qos",       "null",                 "0xffa80008",
    "tag_END",
};

// From API level 29 on, the video encoder's platform device has its own name.
#if ZYM_API_LEVEL >= 29
#define VN4810_VIDEO_DEVICE "ff650000.vepu"
#define VN4860C_VIDEO_DEVICE "10106000.vepu"
#else
// Below level 29, both chips' video devices keep the vpu_service name.
#define VN4810_VIDEO_DEVICE "ff650000.vpu_service"
#define VN4860C_VIDEO_DEVICE "10104000.vpu_service"
#endif

// Nine groups; video_m0 takes its device name from the macro above.
const char* const kQosLinesVn4810[] = {
    "gpu_qos",    "ff9a0000.gpu",      "0xffae0008",
    "lxo-big_r",  "ff900000.lxo",      "0xffac8008",
    "lxo-big_w",  "ff900000.lxo",      "0xffac8088",
    "lxo-little", "ff8f0000.lxo",      "0xffad0008",
    "tqa_r",      "ff680000.tqa",      "0xffab0008",
    "tqa_w",      "ff680000.tqa",      "0xffab0088",
    "video_m0",   VN4810_VIDEO_DEVICE, "0xffab8008",
    "cci_m0",     "null",              "0xffa50008",
    "cci_m1",     "null",              "0xffad8008",
    "tag_END",
};

// Six groups; both tqa masters share ff480000.vn_tqa, so one device has two priority registers.
const char* const kQosLinesVn4830[] = {
    "gpu_qos",  "ff400000.gpu",    "0xff520008",
    "lxo_m0",   "ff460000.lxo",    "0xff550108",
    "lxo_m1",   "ff470000.lxo",    "0xff550188",
    "tqa_rd_m", "ff480000.vn_tqa", "0xff550008",
    "tqa_wr_m", "ff480000.vn_tqa", "0xff550088",
    "cpu_qos",  "null",            "0xff508008",
    "tag_END",
};

// Five groups, the fewest of any table except the empty vn487x one; cpu_qos has no device whose
// power is switched.
const char* const kQosLinesVn4860c[] = {
    "gpu_qos", "10091000.gpu",       "0x1012d008",
    "lxo_qos", "1010e000.lxo",       "0x1012f188",
    "tqa_qos", "1010c000.tqa",       "0x1012f008",
    "vpu_qos", VN4860C_VIDEO_DEVICE, "0x1012e008",
    "cpu_qos", "null",               "0x1012a008",
    "tag_END",
};

// Seven groups; the two GPU masters share ff300000.gpu, each with its own register.
const char* const kQosLinesVn4840[] = {
    "gpu_0_qos",     "ff300000.gpu", "0xff710008",
    "gpu_1_qos",     "ff300000.gpu", "0xff710088",
    "lxo_qos",       "ff370000.lxo", "0xff760088",
    "vio_tqa_r_qos", "ff390000.tqa", "0xff760208",
    "vio_tqa_w_qos", "ff390000.tqa", "0xff760288",
    "vpu_qos",       "vpu_combo",    "0xff778008",
    "cpu_qos",       "null",         "0xff700008",
    "tag_END",
};

// The GPU device is named by "rogue" rather than "gpu": the master is gpu_rogue_qos and its device
// is ffa30000.rogue-g6110.
const char* const kQosLinesVn4850[] = {
    "gpu_rogue_qos", "ffa30000.rogue-g6110", "0xffa30008",
    "lxo_qos",       "ff930000.lxo",         "0xffad0308",
    "vpu_w_qos",     "ff9a0000.vpu_combo",   "0xffae0108",
    "cpup_qos",      "null",                 "0xffa90008",
    "cci_r_qos",     "null",                 "0xffaa0008",
    "cci_w_qos",     "null",                 "0xffaa0088",
    "tag_END",
};

// The marker alone: zero groups, with the marker found at index 0.
const char* const kQosLinesVn487x[] = {
    "tag_END",
};
