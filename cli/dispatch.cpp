#include "cli/dispatch.h"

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

struct Command {
  _dn_code first, last;  // the codes this row serves
  int (*run)(_dn_code code, int argc, char** argv, const char* word);
};

const Command kCommands[] = {
    {CMD_LXO, CMD_LXO, [](_dn_code, int argc, char** argv, const char*) { return lxo_main(argc, argv); }},
    {CMD_TQA, CMD_TQA, [](_dn_code, int argc, char** argv, const char*) { return tqa_test(argc, argv); }},
    {CMD_GPU_PERF, CMD_GPU_PERF,
     [](_dn_code, int argc, char** argv, const char* w) { return MaxLoad(kLoadPerf, w, argc, argv); }},
    {CMD_GPU_MAX_FPS, CMD_GPU_MAX_FPS, [](_dn_code, int, char**, const char*) { return MaxFpsTest(0); }},
    {CMD_GPU_MAX_LOAD, CMD_GPU_MAX_LOAD,
     [](_dn_code, int argc, char** argv, const char* w) { return MaxLoad(kLoadForeground, w, argc, argv); }},
    {CMD_GPU_MAX_LOAD_BG, CMD_GPU_MAX_LOAD_BG,
     [](_dn_code, int argc, char** argv, const char* w) { return MaxLoad(kLoadBackground, w, argc, argv); }},
    {CMD_GPU_GLES11, CMD_GPU_GLES11, [](_dn_code, int, char**, const char*) { return Gles11Test(0, nullptr); }},
    {CMD_GPU_GLES20, CMD_GPU_GLES20, [](_dn_code, int, char**, const char*) { return MaxFpsTest(1); }},
    {CMD_GPU_GLES30, CMD_GPU_GLES30, [](_dn_code, int, char**, const char*) { return Gles30Test(0, nullptr); }},
    {CMD_CL, CMD_CL, [](_dn_code, int, char**, const char*) { return CLTest(0, nullptr); }},
    {CMD_VK_INFO, CMD_VK_INFO, [](_dn_code, int, char**, const char*) { return vk_info(); }},
    {CMD_VK_TEST, CMD_VK_TEST, [](_dn_code, int, char**, const char*) { return vk_test(); }},
    {CMD_DUMP_INFO, CMD_DUMP_INFO,
     [](_dn_code, int argc, char** argv, const char*) { return dumpInfo(argc, argv); }},
    {CMD_IO_QOS, CMD_IO_QOS, [](_dn_code, int argc, char** argv, const char*) { return io_qos(argc, argv); }},
    {CMD_LOG_ANS, CMD_LOG_ANS,
     [](_dn_code, int argc, char** argv, const char*) { return new_log_ans(argc, argv); }},
    {CMD_EXT, CMD_EXT, [](_dn_code, int argc, char** argv, const char*) { return extern_apply(argc, argv); }},
    {CMD_HWC, CMD_HWC, [](_dn_code, int argc, char** argv, const char*) { return hwc_in(argc, argv); }},
    {CMD_VOL, CMD_VOL, [](_dn_code, int argc, char** argv, const char*) { return voltage_in(argc, argv); }},
    {CMD_SYS_SET_PERF, CMD_SYS_SET_CPU_LOW_ALONE,
     [](_dn_code code, int, char**, const char*) { return sys_set(code); }},
};

}  // namespace

void dispatch(_dn_code code, int argc, char** argv, const char* word) {
  for (const Command& command : kCommands) {
    if (code >= command.first && code <= command.last) {
      command.run(code, argc, argv, word);
      return;
    }
  }
}
