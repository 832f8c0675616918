/*
 * Builds the command registry. Small wrappers give every entry function the one Handler signature.
 * Sub-word tables are built for -gpu, -vk and -sys-set, and kCommands has one row per command word
 * with its help lines. readArguments reads these tables to turn words into a code, dispatch reads
 * them to find the handler for a code, and help_text joins their help columns.
 */
#include "cli/commands.h"

#include "gpu/gpu_tests.h"
#include "logans/log_ans.h"
#include "lxo/lxo_main.h"
#include "opencl/cl_test.h"
#include "sys/dump_info.h"
#include "sys/extern_apply.h"
#include "sys/hwc.h"
#include "sys/io_qos.h"
#include "sys/sys_set.h"
#include "sys/voltage.h"
#include "tqa/tqaTest.h"
#include "vulkan/vk_entry.h"

namespace {

// The entry functions, called the way each one takes its arguments.
int run_lxo(_dn_code, int argc, char** argv, const char*) { return lxo_main(argc, argv); }
int run_tqa(_dn_code, int argc, char** argv, const char*) { return tqa_test(argc, argv); }
// Of the wrappers, the max-load family passes the extra word on, as entry functions shown here get
// it.
int run_gpu_perf(_dn_code, int argc, char** argv, const char* w) { return MaxLoad(kLoadPerf, w, argc, argv); }
// max-fps and gles20 share MaxFpsTest and differ only in the flag: 0 here, 1 for gles20.
int run_max_fps(_dn_code, int, char**, const char*) { return MaxFpsTest(0); }
int run_max_load(_dn_code, int argc, char** argv, const char* w) { return MaxLoad(kLoadForeground, w, argc, argv); }
int run_max_load_bg(_dn_code, int argc, char** argv, const char* w) {
  return MaxLoad(kLoadBackground, w, argc, argv);
}
// These entry functions get no arguments from the command line: they are called with 0 and nullptr
// whatever follows the sub-word.
int run_gles11(_dn_code, int, char**, const char*) { return Gles11Test(0, nullptr); }
int run_gles20(_dn_code, int, char**, const char*) { return MaxFpsTest(1); }
int run_gles30(_dn_code, int, char**, const char*) { return Gles30Test(0, nullptr); }
int run_cl(_dn_code, int, char**, const char*) { return CLTest(0, nullptr); }
int run_vk_info(_dn_code, int, char**, const char*) { return vk_info(); }
int run_vk_test(_dn_code, int, char**, const char*) { return vk_test(); }
int run_dump_info(_dn_code, int argc, char** argv, const char*) { return dumpInfo(argc, argv); }
int run_io_qos(_dn_code, int argc, char** argv, const char*) { return io_qos(argc, argv); }
int run_log_ans(_dn_code, int argc, char** argv, const char*) { return new_log_ans(argc, argv); }
int run_ext(_dn_code, int argc, char** argv, const char*) { return extern_apply(argc, argv); }
int run_hwc(_dn_code, int argc, char** argv, const char*) { return hwc_in(argc, argv); }
int run_vol(_dn_code, int argc, char** argv, const char*) { return voltage_in(argc, argv); }
// The only wrapper that uses the code: for sys-set it carries the sub-word and the level chosen,
// plain or -alone.
int run_sys_set(_dn_code code, int, char**, const char*) { return sys_set(code); }

// Only max-load and max-load-bg take the word after them. The nullptr row ends the table;
// sub_word_code and handler_of loop until they reach it.
const SubWord kGpuWords[] = {
    {"max-fps", CMD_GPU_MAX_FPS, nullptr, kNeedsNothing, run_max_fps},
    {"perf", CMD_GPU_PERF, nullptr, kNeedsNothing, run_gpu_perf},
    {"max-load", CMD_GPU_MAX_LOAD, nullptr, kExtraWord, run_max_load},
    {"max-load-bg", CMD_GPU_MAX_LOAD_BG, nullptr, kExtraWord, run_max_load_bg},
    {"gles11", CMD_GPU_GLES11, nullptr, kNeedsNothing, run_gles11},
    {"gles20", CMD_GPU_GLES20, nullptr, kNeedsNothing, run_gles20},
    {"gles30", CMD_GPU_GLES30, nullptr, kNeedsNothing, run_gles30},
    {nullptr, CMD_NONE, nullptr, kNeedsNothing, nullptr},
};

// Unlike the GPU words, each Vulkan sub-word prints a progress line when it is recognised.
const SubWord kVkWords[] = {
    {"info", CMD_VK_INFO, "vk_info ", kNeedsNothing, run_vk_info},
    {"test", CMD_VK_TEST, "vk_test ", kNeedsNothing, run_vk_test},
    {nullptr, CMD_NONE, nullptr, kNeedsNothing, nullptr},
};

// Each unit's high, mid and low codes follow one another, plain and -alone.
const SubWord kSysSetWords[] = {
    {"perf", CMD_SYS_SET_PERF, nullptr, kNeedsNothing, run_sys_set},
    {"reset", CMD_SYS_SET_RESET, nullptr, kNeedsNothing, run_sys_set},
    {"info", CMD_SYS_SET_INFO, nullptr, kNeedsNothing, run_sys_set},
    {"gpu", CMD_SYS_SET_GPU_HIGH, nullptr, kLevel, run_sys_set},
    {"ddr", CMD_SYS_SET_DDR_HIGH, nullptr, kLevel, run_sys_set},
    {"cpu", CMD_SYS_SET_CPU_HIGH, nullptr, kLevel, run_sys_set},
    {nullptr, CMD_NONE, nullptr, kNeedsNothing, nullptr},
};
// kAloneOffset is taken from the GPU codes in commands.h. This check makes sure DDR and CPU use
// the same gap, so that level_code and serves reach the right -alone codes for every unit.
static_assert(CMD_SYS_SET_DDR_HIGH_ALONE - CMD_SYS_SET_DDR_HIGH == kAloneOffset &&
                  CMD_SYS_SET_CPU_HIGH_ALONE - CMD_SYS_SET_CPU_HIGH == kAloneOffset,
              "every unit's -alone codes lie as far from its plain ones");

}  // namespace

// The offsets are added to a kLevel sub-word's "high" code: "low" on "cpu" gives
// CMD_SYS_SET_CPU_HIGH + 2.
const Level kLevels[3] = {{"high", 0}, {"mid", 1}, {"low", 2}};

// Fields: word, line, needs, code, entry function, sub-words, help lines.
const Command kCommands[] = {
    {"-tqa", "TQA test ..", kNeedsNothing, CMD_TQA, run_tqa, nullptr,
     "\t-tqa\tThe TQA test \n"
     "\t\t  [info] call tqa infomation\n"
     "\t\t  [test] call tqa test case\n"
     "\t\t  [perf] call tqa performance test\n"
     "\t\t  [demo] call tqa fast demo see more detail in zy-m.md\n"},
    {"-lxo", "LXOtest ..", kNeedsNothing, CMD_LXO, run_lxo, nullptr,
     "\t-lxo\tThe LXO test \n"
     "\t\t  [-p] Print lxo information\n"
     "\t\t  [-w] <win_id>@<crtc_id>:<left>,<top>,<w>,<h>:<left>,<top>,<w>,<h>[#zpos][@<format>]\n"
     "\t\t  [-f] <w>x<h>[@<format>][#<file_1path>]\n"
     "\t\t  [-d] Level : Increase system bandwidth\n"
     "\t\t  [-c] Chip type : vn4810 vn4830 vn4850 vn4840 vn4820 vn4880 vn4890\n"
     "\t\t  [-h] Help\n"},
    {"-gpu", "GPU test ..", kNeedsNothing, CMD_NONE, nullptr, kGpuWords,
     "\t-gpu\tThe GPU test \n"
     "\t\t  [perf] gpu performace test\n"
     "\t\t  [max-fps] max fps for GPU test\n"
     "\t\t  [max-load] max load for GPU test\n"
     "\t\t    [-scan-freq] Scan gpu freq mod\n"
     "\t\t    [1~10000s] Specify test time in seconds\n"
     "\t\t  [max-load-bg] max load for GPU test,run on background\n"
     "\t\t    [1~10000s] Specify test time in seconds\n"
     "\t\t  [gles11] GLES 1.1 API for GPU test\n"
     "\t\t  [gles20] GLES 2.0 API for GPU test\n"
     "\t\t  [gles30] GLES 3.0 API for GPU test\n"},
    {"-cl", "CL test ..", kNeedsNothing, CMD_CL, run_cl, nullptr, "\t-cl\tThe openCL test \n"},
    {"-vk", "VK test ..", kNeedsNothing, CMD_NONE, nullptr, kVkWords,
     "\t-vk\tThe Vulkan test \n"
     "\t\t  [info] vulkan infomation \n"
     "\t\t  [test] vulkan test \n"},
    {"-ext", "\nZy.M external apply... ", kFixedPlaces, CMD_EXT, run_ext, nullptr,
     "\t-ext\tExecute external apply \n"
     "\t\t  Example:'zy-m -ext vn-msch-probe-3 -c vn4810 -f 800'\n"},
    {"-dump-info", "DUMP-INFO ..", kNeedsNothing, CMD_DUMP_INFO, run_dump_info, nullptr,
     "\t-dump-info\tDump system information \n"
     "\t\t\t  <num> <-hwc> Dump num times when the problem reappear\n"},
    {"-io-qos", nullptr, kFixedPlaces, CMD_IO_QOS, run_io_qos, nullptr,
     "\t-io-qos  \tGet or set io priority \n"
     "\t\t\t  [get] you can get the io priority\n"
     "\t\t\t  [set] [io_num] [pri_num]  Example:'zy-m -io-qos set 4 1'\n"},
    {"-hwc", nullptr, kFixedPlaces, CMD_HWC, run_hwc, nullptr, "\t-hwc  \tHWC related configuration \n"},
    {"-vol", nullptr, kFixedPlaces, CMD_VOL, run_vol, nullptr,
     "\t-vol  \tGet or set voltage \n"
     "\t\t\t  [get] you can get the voltage\n"
     "\t\t\t  [set] [vdd_num] [voltage]  Example:'zy-m -vol set 2 800000'\n"},
    {"-log-ans", "\nSearching for typical err logs... ", kNeedsNothing, CMD_LOG_ANS, run_log_ans, nullptr,
     "\t-log-ans\tSearch for typical error logs for issues(especially no boot animation) and give advices \n"},
    {"-sys-set", nullptr, kNeedsNothing, CMD_NONE, nullptr, kSysSetWords,
     "\t-sys-set\tSet system cpu gpu ddr frequency \n"
     "\t\t\t  [perf] cpu gpu ddr set the max freq\n"
     "\t\t\t  [info] print current cpu gpu ddr freq\n"
     "\t\t\t  [reset]  cpu gpu ddr restore dynamic frequency mode\n"
     "\t\t\t  [gpu]    cpu and ddr set the max freq,gpu change freq\n"
     "\t\t\t    [high] cpu and ddr set the max freq,gpu set max freq\n"
     "\t\t\t    [mid]  cpu and ddr set the max freq,gpu set mid freq\n"
     "\t\t\t    [low]  cpu and ddr set the max freq,gpu set low freq\n"
     "\t\t\t  [ddr]    cpu and gpu set the max freq,ddr change freq\n"
     "\t\t\t    [high] cpu and gpu set the max freq,ddr set max freq\n"
     "\t\t\t    [mid]  cpu and gpu set the max freq,ddr set mid freq\n"
     "\t\t\t    [low]  cpu and gpu set the max freq,ddr set low freq\n"
     "\t\t\t  [cpu]    ddr and gpu set the max freq,cpu change freq\n"
     "\t\t\t    [high] ddr and gpu set the max freq,cpu set max freq\n"
     "\t\t\t    [mid]  ddr and gpu set the max freq,cpu set mid freq\n"
     "\t\t\t    [low]  ddr and gpu set the max freq,cpu set low freq\n"},
};
// Derived from the array, so adding a row reaches readArguments, handler_of and help_text with no
// other change.
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];
