// The command codes: the one command a command line asks for. The parser
// produces them, the dispatcher serves them, and the -sys-set operations
// are called by these names wherever a command runs one (sys_set, the
// accelerator's performance test).
#pragma once

// Codes 3 and 20 are not used.
enum _dn_code : int {
  CMD_NONE = 0,  // nothing to run: help, version, usage error
  CMD_LXO = 1,
  CMD_TQA = 2,
  CMD_GPU_PERF = 4,
  CMD_GPU_MAX_FPS = 5,
  CMD_GPU_MAX_LOAD = 6,
  CMD_GPU_MAX_LOAD_BG = 7,
  CMD_GPU_GLES11 = 8,
  CMD_GPU_GLES20 = 9,
  CMD_GPU_GLES30 = 10,
  CMD_CL = 11,
  CMD_VK_INFO = 12,
  CMD_VK_TEST = 13,
  CMD_DUMP_INFO = 14,
  CMD_IO_QOS = 15,
  CMD_LOG_ANS = 16,
  CMD_EXT = 17,
  CMD_HWC = 18,
  CMD_VOL = 19,
  // The -sys-set operations. Each unit's high, mid and low levels follow
  // one another in that order.
  CMD_SYS_SET_PERF = 21,
  CMD_SYS_SET_RESET = 22,
  CMD_SYS_SET_INFO = 23,
  CMD_SYS_SET_GPU_HIGH = 24,
  CMD_SYS_SET_GPU_MID = 25,
  CMD_SYS_SET_GPU_LOW = 26,
  CMD_SYS_SET_DDR_HIGH = 27,
  CMD_SYS_SET_DDR_MID = 28,
  CMD_SYS_SET_DDR_LOW = 29,
  CMD_SYS_SET_CPU_HIGH = 30,
  CMD_SYS_SET_CPU_MID = 31,
  CMD_SYS_SET_CPU_LOW = 32,
  CMD_SYS_SET_GPU_HIGH_ALONE = 33,
  CMD_SYS_SET_GPU_MID_ALONE = 34,
  CMD_SYS_SET_GPU_LOW_ALONE = 35,
  CMD_SYS_SET_DDR_HIGH_ALONE = 36,
  CMD_SYS_SET_DDR_MID_ALONE = 37,
  CMD_SYS_SET_DDR_LOW_ALONE = 38,
  CMD_SYS_SET_CPU_HIGH_ALONE = 39,
  CMD_SYS_SET_CPU_MID_ALONE = 40,
  CMD_SYS_SET_CPU_LOW_ALONE = 41,
};
