// The fault matrix: each command of the tool on a virtual board broken in
// each way the board can be broken that concerns the command (a missing
// node, a refused write, a missing device, a failing request or commit, a
// missing library, a missing tool, a full /data, a run stopped by a signal,
// a standard descriptor left closed). Every cell checks what
// the command prints, its exit status, the files it owns (none left
// half-written, none read stale) and that nothing outside the board
// changed. The same table writes the record docs/fault-matrix.md, and a
// test holds the committed record to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/board_cases.h"
#include "e2e/lxo_board.h"
#include "harness/board.h"
#include "harness/scoped_env.h"
#include "vk_board.h"

namespace {

using board_cases::kAbsent;
using board_cases::kAnyOutput;
using board_cases::Step;

// The columns of the matrix.
enum Fault {
  kMissingNode,
  kRefusedWrite,
  kMissingDevice,
  kFailingRequest,
  kMissingLibrary,
  kMissingTool,
  kFullData,
  kInterrupted,
  kClosedDescriptor
};
const char* const kFaultNames[] = {"missing node",    "refused write", "missing device", "failing request or commit",
                                   "missing library", "missing tool",  "full /data",     "interrupted",
                                   "closed standard descriptor"};

// How a command is run on its board.
enum How {
  kRun,        // vboard run DIR -- zy-m WORDS
  kHeld,       // the display test, which never ends by itself: held until
               // it waits, then stopped with SIGTERM (status 143)
  kFillingUp,  // every file it writes limited to 32 KiB (SIGXFSZ ignored):
               // a /data that fills up during the write
  kNoVulkan,   // the host's Vulkan loader hidden: a board without Vulkan
  kNoStdout,   // started with standard output closed
  kNoStderr,   // started with standard error closed
  kNoStdin,    // started with standard input closed
  kBeside,     // held as kHeld beside a display test already showing a
               // window (kFirstWindow), which is the DRM master
};

// Contents expected of a board file that must be as it was before the run.
const std::string kUnchanged = "<unchanged>";

// One command on the broken board and what it must give.
struct Cell {
  How how;
  std::vector<std::string> words;  // after zy-m
  int status;
  std::string out;                              // the whole standard output, or kAnyOutput
  std::vector<std::string> outHas, outLacks;    // parts of standard output (those it has in this order)
  std::vector<std::string> errHas;              // parts of standard error, in this order
  std::vector<std::pair<std::string, std::string>> files;  // board file: contents, kAbsent or kUnchanged
};

// A vn4830 board broken in one way and the commands run on it in turn; no
// command changes what the next one relies on.
struct Row {
  const char* name;
  Fault kind;
  const char* fault;  // how the board is broken, as the record says it
  std::vector<std::string> newOptions;  // of vboard new
  std::vector<Step> setup;
  const char* driverFault;  // the tests' Vulkan fault layer answering with this, or nullptr
  std::vector<Cell> cells;
};

const char kChip[] = "vn4830";
const std::string kGpu = "/sys/devices/platform/ff400000.gpu/devfreq/ff400000.gpu/";
const std::string kWork = "/data/zy-m-file/";
const std::string kTqaPower = "/sys/devices/platform/ff480000.vn_tqa/power/control";
const std::string kTqaRegister = "/vboard/io/ff550008";
const std::string kDemoOut = kWork + "tqa/out0w1280-h720-rgba8888.bin";
const std::string kNoDrm = "failed to open velnor drm: No such file or directory\n";
const std::string kSetUsage =
    "set cmds: zy-m -io-qos set [io_num] [pri_num]\n    demo: zy-m -io-qos set 4 1\n    demo: zy-m -io-qos set 0 0";
const std::string kVersion = "\nThe zy-m version is: v2.0\n\n";
const std::vector<std::string> kWindow = {"-lxo", "-w", "1@64:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080"};
const std::vector<std::string> kFirstWindow = {"-lxo", "-w", "0@64:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080"};
// Neither the GPU nor the DDR has devfreq: their clocks come from the clock
// summary.
const std::vector<Step> kNoDevfreq = {{"fault", "/sys/class/devfreq/ff400000.gpu", "missing", ""},
                                      {"fault", "/sys/devices/platform/ff400000.gpu/devfreq", "missing", ""},
                                      {"fault", "/sys/class/devfreq/dmc", "missing", ""},
                                      {"fault", "/sys/devices/platform/dmc", "missing", ""}};

std::vector<Step> join(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Row kRows[] = {
    // Missing nodes.
    {"NoCpuFrequencyNode", kMissingNode, "cpu0's cpuinfo_cur_freq missing", {},
     {{"fault", "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_cur_freq", "missing", ""}}, nullptr,
     {{kRun, {"-sys-set", "info"}, 0,
       "Could not open file : /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_cur_freq \n"
       "ERROR[out_sys_status 32] pbuf = NULL \n",
       {}, {}, {}, {{"/vboard/sysfs-writes", kAbsent}}}}},
    {"NoGpuFrequencyList", kMissingNode, "the GPU's available_frequencies missing", {},
     {{"fault", kGpu + "available_frequencies", "missing", ""}}, nullptr,
     {{kRun, {"-sys-set", "gpu", "mid", "-alone"}, 0, kAnyOutput,
       {"Could not open file : /sys/class/devfreq/ff400000.gpu/available_frequencies \n"
        "ERROR[set_gpu_freq 290] pbuf = NULL \nCPU0\tfreq="},
       {}, {}, {{kGpu + "governor", kUnchanged}, {kGpu + "userspace/set_freq", kUnchanged}}}}},
    {"NoClockSources", kMissingNode, "no GPU or DMC devfreq, and no clock summary", {},
     join(kNoDevfreq, {{"fault", "/sys/kernel/debug/clk/clk_summary", "missing", ""}}), nullptr,
     {{kRun, {"-sys-set", "info"}, 0, kAnyOutput,
       {"vn-debug pgpu:(null) \nGPU\tclk no found (from clk_summary)\n"
        "DDR\t'sclk_ddrc'or'ddrphy' no found (from clk_summary)\n"},
       {}, {}, {{kWork + "sysSet/gpu.log", ""}, {kWork + "sysSet/ddr.log", ""}}}}},
    {"NoRegulators", kMissingNode, "no regulator directory in debugfs", {},
     {{"fault", "/sys/kernel/debug/regulator", "missing", ""}}, nullptr,
     {{kRun, {"-vol", "get"}, 0, "", {}, {}, {}, {{kWork + "vol/all_vdd.log", ""}}},
      {kRun, {"-vol", "set", "0", "700000"}, 0,
       "\nERR:Voltage input Id illegality! Your input:0 ,Please input 0~-1\n\n", {}, {}, {},
       {{kWork + "vol/all_vdd.log", ""}}}}},
    {"NoVoltageNode", kMissingNode, "vdd_arm's voltage node missing", {},
     {{"fault", "/sys/kernel/debug/regulator/vdd_arm/voltage", "missing", ""}}, nullptr,
     {{kRun, {"-vol", "set", "0", "700000"}, 0,
       "\nERR:Voltage set failed! Could not read back /d/regulator/vdd_arm/voltage\n\n", {}, {}, {},
       {{"/sys/kernel/debug/regulator/vdd_arm/voltage", kAbsent}}}}},
    {"NoPlatformVersion", kMissingNode, "property ro.vnsdk.version unset", {},
     {{"fault", "/vboard/props/ro.vnsdk.version", "missing", ""}}, nullptr,
     {{kRun, {"-io-qos", "get"}, 0, "This platform is not supported... \n", {}, {}, {},
       {{kWork + "dumpInfo/io_priority.txt", kAbsent}}},
      {kRun, {"-dump-info"}, 0, "DUMP-INFO ..\n\nDump_times: 1 \nThis platform is not supported... \n", {}, {}, {},
       {{kWork + "dumpInfo.tar", kAbsent}, {"/vboard/trace", kUnchanged}}},
      {kRun, {"-ext", "probe", "-x"}, 0, "\nZy.M external apply... \nThis platform is not supported... \n", {}, {},
       {}, {}}}},
    {"NoRulesFile", kMissingNode, "the rules file missing", {},
     {{"fault", kWork + "logAns/rules.xml", "missing", ""}}, nullptr,
     {{kRun, {"-log-ans"}, 0, "\nSearching for typical err logs... \n", {}, {}, {"Failed to open file"}, {}}}},
    {"NoProbeTool", kMissingNode, "no probe tool in /data/zy-m-file/ext", {}, {}, nullptr,
     {{kRun, {"-ext", "probe", "-x"}, 0,
       "\nZy.M external apply... \n\nZy.M-debug:exec cmd is:/data/zy-m-file/ext/probe -x\n\n", {}, {},
       {"/data/zy-m-file/ext/probe: inaccessible or not found"}, {}}}},
    {"NoDemoImage", kMissingNode, "the demo's input image missing", {}, {{"dir", kWork + "tqa", "", ""}}, nullptr,
     {{kRun, {"-tqa", "demo"}, 0, kAnyOutput, {"src:1280x720 rgba8888 dst:1280x720 rgba8888 cost time"}, {},
       {"Could not open /data/zy-m-file/tqa/in0w1280-h720-rgba8888.bin\n",
        "open " + kDemoOut + " and write ok\n"},
       {}}}},

    // Refused writes.
    {"ReadOnlyGovernors", kRefusedWrite, "cpu0's and the GPU's governors read-only", {},
     {{"fault", "/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor", "readonly", ""},
      {"fault", kGpu + "governor", "readonly", ""}},
     nullptr,
     {{kRun, {"-sys-set", "perf"}, 0, kAnyOutput,
       {"Could not open file : /sys/devices/system/cpu/cpu0/cpufreq/scaling_governor \n"
        "Could not open file : /sys/class/devfreq/ff400000.gpu/governor \nCPU0\tfreq="},
       {}, {},
       {{"/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor", kUnchanged}, {kGpu + "governor", kUnchanged}}},
      // The frequency is refused too: the governor could not be made
      // "userspace".
      {kRun, {"-sys-set", "gpu", "mid", "-alone"}, 0, kAnyOutput,
       {"Could not open file : /sys/class/devfreq/ff400000.gpu/governor \nCould not write value : 400000000 \n"},
       {}, {}, {{kGpu + "userspace/set_freq", kUnchanged}}}}},
    // An earlier kernel's kernel_version is not taken for this one's: the
    // DDR rate is read from the 4.4 kernel's column.
    {"ReadOnlyKernelVersion", kRefusedWrite, "kernel_version read-only, left by a run on a 4.19 kernel",
     {"--kernel", "4.4"},
     join(kNoDevfreq, {{"write", kWork + "kernel_version", "Linux version 4.19.111 (an earlier boot)\n", ""},
                       {"fault", kWork + "kernel_version", "readonly", ""}}),
     nullptr,
     {{kRun, {"-v"}, 0,
       "ERROR: the capture /data/zy-m-file/kernel_version cannot be written (Read-only file system)\n"
       "The file=/data/zy-m-file/kernel_version cann't open \n" + kVersion,
       {}, {}, {}, {{kWork + "kernel_version", kUnchanged}}},
      {kRun, {"-sys-set", "info"}, 0, kAnyOutput, {"DDR\tfreq=528 Mhz (from clk_summary)\n"}, {}, {}, {}}}},
    {"ReadOnlyDumpFolder", kRefusedWrite, "the dump folder read-only, holding an earlier dump", {},
     {{"write", kWork + "dumpInfo/logcat.txt", "an earlier dump's log\n", ""},
      {"fault", kWork + "dumpInfo", "readonly", ""}},
     nullptr,
     {{kRun, {"-dump-info"}, 0, kAnyOutput,
       {"\nDUMP-ERR: /data/zy-m-file/dumpInfo cannot be written (Read-only file system), nothing dumped ! \n"},
       {"END"}, {}, {{kWork + "dumpInfo.tar", kAbsent}, {kWork + "dumpInfo/logcat.txt", kUnchanged}}}}},
    // The register is written all the same, as the tool does not watch
    // power control.
    {"ReadOnlyPowerControl", kRefusedWrite, "the accelerator's power/control read-only", {},
     {{"fault", kTqaPower, "readonly", ""}}, nullptr,
     {{kRun, {"-io-qos", "set", "3", "1"}, 0, "io_qos set... io_num:3 pri_num:1\nio_qos set SUCCESS !!!\n", {}, {},
       {"power/control: create: Read-only file system"},
       {{kTqaRegister, "00000005\n"}, {kTqaPower, kUnchanged}}}}},
    {"ReadOnlyLogFolder", kRefusedWrite, "the log-analysis folder read-only", {},
     {{"fault", kWork + "logAns", "readonly", ""}}, nullptr,
     {{kRun, {"-log-ans"}, 0,
       "\nSearching for typical err logs... \n\nERR:log-ans logcat capture failed with status 1, log not analysed ! \n",
       {}, {}, {}, {}}}},

    // Missing devices.
    {"NoDevMem", kMissingDevice, "no /dev/mem", {}, {{"fault", "/dev/mem", "missing", ""}}, nullptr,
     {{kRun, {"-io-qos", "get"}, 0,
       "io_qos get... The file=/dev/mem cann't open \n" + kSetUsage + "No such file on /dev/mem\n", {}, {}, {},
       {}},
      {kRun, {"-io-qos", "set", "3", "1"}, 0,
       "io_qos set... io_num:3 pri_num:1\n\nERR:io_qos set failed !!!  \nThe file=/dev/mem cann't open \n", {}, {},
       {}, {{kTqaRegister, kUnchanged}}}}},
    {"NoAccelerator", kMissingDevice, "no /dev/tqa", {}, {{"fault", "/dev/tqa", "missing", ""}}, nullptr,
     {{kRun, {"-tqa", "info"}, 0, "TQA test ..\n", {}, {}, {}, {}},
      // The scene is shown; only the bandwidth load ends.
      {kHeld, {"-lxo", "-c", "vn4830"}, 143, kAnyOutput,
       {"LXOtest ..\nChip name = vn4830 \n", "Failed to use tqa(tqa_thread:300):Bad file descriptor. \n"}, {},
       {"Tqa memcpy 320x4096 RGBA buffer \n"}, {}}}},
    {"NoDisplayDevice", kMissingDevice, "no /dev/dri/card0", {}, {{"fault", "/dev/dri/card0", "missing", ""}}, nullptr,
     {{kRun, {"-lxo", "-p"}, 0, "LXOtest ..\n", {}, {}, {kNoDrm}, {}},
      {kHeld, kWindow, 143, "LXOtest ..\n", {}, {}, {kNoDrm}, {}},
      {kHeld, {"-lxo", "-c", "vn4830"}, 143, "LXOtest ..\nChip name = vn4830 \n", {}, {}, {kNoDrm, kNoDrm, kNoDrm},
       {}},
      {kHeld, {"-lxo", "-d", "1"}, 143, "LXOtest ..\n", {}, {}, {kNoDrm}, {}}}},
    {"NoConnectedDisplay", kMissingDevice, "no display connected, every CRTC off",
     {"--crtcs", "inactive", "--connectors", "disconnected"}, {}, nullptr,
     {{kHeld, kWindow, 143, "LXOtest ..\n", {}, {}, {"failed to find usable connect\n"},
       {{"/vboard/drm.log", kAbsent}}},
      {kHeld, {"-lxo", "-c", "vn4830"}, 143, kAnyOutput, {"Chip name = vn4830 \n"}, {},
       {">>>>> Can't to find active crtc, try to find connected connector\n", "failed to find connected connect\n"},
       {{"/vboard/drm.log", kAbsent}}}}},
    // Every cell of the matrix runs without a display; these commands need
    // one.
    {"NoCompositor", kMissingDevice, "no display: the compositor cannot be reached", {}, {}, nullptr,
     {{kRun, {"-gpu", "max-fps"}, 0, "GPU test ..\n", {}, {}, {"eglInitialize failed\n"}, {}},
      {kRun, {"-gpu", "max-load-bg", "1"}, 0, "GPU test ..\nargv=1,You set runtime= 1s\n", {}, {},
       {"eglInitialize failed\n"}, {}},
      {kRun, {"-gpu", "gles11"}, 0, "GPU test ..\nInitializing EGL...\nGL initialisation failed - exiting\n", {}, {},
       {"SurfaceComposerClient::initCheck error: 0xffffffed\n", "eglInitialize failed\n"}, {}},
      {kRun, {"-gpu", "gles30"}, 0, "GPU test ..\nGLES3.1 cann't support ! \n", {}, {},
       {"unable to initialize EGL, error:12289\n"}, {}},
      {kRun, {"-vk", "test"}, 0,
       "VK test ..\nvk_test \nTutorial Vulkan error. File[frameworks/native/cmds/diagnose/vulkan/VulkanMain], "
       "line[137]\nvulkan test fail: no surface, nothing drawn \n",
       {}, {}, {"SurfaceComposerClient::initCheck error: 0xffffffed\n"}, {}}}},

    // Failing requests and commits. Blit requests reach the device from the
    // bandwidth load only: the accelerator library's blits (-tqa) are done
    // in the library.
    {"FailingBlit", kFailingRequest, "the accelerator's first blit request fails", {},
     {{"fault", "1", "blitfail", ""}}, nullptr,
     {{kHeld, {"-lxo", "-d", "1"}, 143, kAnyOutput, {"LXOtest ..\nFailed to use tqa(tqa_thread:300):Input/output error. \n"},
       {}, {"Tqa memcpy 320x128 RGBA buffer \n"}, {}}}},
    {"FailingVersionRequest", kFailingRequest, "the accelerator's version request fails", {},
     {{"fault", "/vboard/tqa-version", "missing", ""}}, nullptr,
     {{kRun, {"-tqa", "info"}, 0, "TQA test ..\n get_tqa_version(184) TQA_BLIT fail: No such device", {}, {}, {},
       {}}}},
    {"RefusedCommit", kFailingRequest, "the display refuses the commit (stacking position 9 of 0..3)", {}, {},
     nullptr,
     {{kHeld, {"-lxo", "-w", "1@64:0,0,1920,1080:0,0,1920,1080#9", "-f", "1920x1080"}, 143, "LXOtest ..\n", {}, {},
       {"    plane_id = 37    zpos = 9\n", "atomic: couldn't commit new state: Invalid argument\n"}, {}}}},
    // A kernel lets only the DRM master commit: the display test's commits
    // are refused, what needs no master still works.
    {"NoDrmMaster", kFailingRequest, "another process holds DRM master (a display test already running)", {}, {},
     nullptr,
     {{kBeside, kWindow, 143, "LXOtest ..\n", {}, {},
       {"atomic: couldn't commit new state: Permission denied\n"}, {}},
      {kBeside, {"-lxo", "-c", "vn4830"}, 143, "LXOtest ..\nChip name = vn4830 \n", {}, {},
       {"DisablePlanes faild:-13 (Permission denied)\n", "atomic: couldn't commit new state: Permission denied\n",
        "atomic: couldn't commit new state: Permission denied\n",
        "atomic: couldn't commit new state: Permission denied\n"},
       {}},
      {kBeside, {"-lxo", "-p"}, 0, kAnyOutput, {"Encoders:\n", "Frame buffers:\n"}, {}, {}, {}},
      {kBeside, {"-lxo", "-d", "1"}, 143, "LXOtest ..\n", {}, {}, {"Tqa memcpy 320x128 RGBA buffer \n"}, {}}}},
    {"FailingVulkanDriver", kFailingRequest, "the Vulkan driver fails device creation", {}, {}, "device",
     {{kRun, {"-vk", "info"}, 1, "VK test ..\nvk_info \n", {}, {},
       {"vkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED (-3)\n"}, {}},
      {kRun, {"-vk", "test"}, 1, "VK test ..\nvk_test \n", {}, {},
       {"vkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED (-3)\n"}, {}}}},

    // Missing libraries.
    {"NoOpenClDriver", kMissingLibrary, "the GPU driver library missing", {},
     {{"fault", "/vendor/lib/egl/libGLES_mali.so", "missing", ""}}, nullptr,
     {{kRun, {"-cl"}, 0,
       "CL test ..\nload 32bit \nvn_debug can't not find libGLES_mali.so ! error=/vendor/lib/egl/libGLES_mali.so: "
       "cannot open shared object file: No such file or directory \nerr: SearchAPI no found,OpenCL don't support  \n",
       {}, {}, {}, {}}}},
    {"OpenClDriverWithoutBuild", kMissingLibrary, "the GPU driver library lacks clBuildProgram", {},
     {{"fault", "clBuildProgram", "noentry", ""}}, nullptr,
     {{kRun, {"-cl"}, 0,
       "CL test ..\nload 32bit \n can't not find line = 409 target function in libGLES_mali.so \n"
       "err: SearchAPI no found,OpenCL don't support  \n",
       {}, {}, {}, {}}}},
    {"NoVulkan", kMissingLibrary, "no Vulkan library", {}, {}, nullptr,
     {{kNoVulkan, {"-vk", "info"}, 0,
       "VK test ..\nvk_info \nVulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) "
       "exist \n",
       {}, {}, {}, {}},
      {kNoVulkan, {"-vk", "test"}, 0, kAnyOutput, {"Vulkan is unavailable, install vulkan and re-start"}, {}, {},
       {}}}},
    // "libvulkan.so" then names the host's loader, which has no Android
    // surface.
    {"NoPlatformVulkan", kMissingLibrary, "the platform's Vulkan library missing, the host's loader reachable", {},
     {{"fault", "/system/lib64/libvulkan.so", "missing", ""}}, nullptr,
     {{kRun, {"-vk", "info"}, 0,
       "VK test ..\nvk_info \nVulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) "
       "exist \n",
       {}, {}, {}, {}},
      {kRun, {"-vk", "test"}, 0,
       "VK test ..\nvk_test \nVulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) "
       "exist \nVulkan is unavailable, install vulkan and re-start",
       {}, {}, {"SurfaceComposerClient::initCheck error: 0xffffffed\n"}, {}}}},

    // Missing tools.
    {"NoIoTool", kMissingTool, "no io tool", {}, {{"fault", "io", "notool", ""}}, nullptr,
     {{kRun, {"-io-qos", "get"}, 0, kAnyOutput,
       {"io_qos get... " + kSetUsage + "The priority number is 3 bigger than 0\n",
        "     [0]:         gpu_qos:   0xff520008:   unknown \n"},
       {}, {}, {}},
      {kRun, {"-io-qos", "set", "3", "1"}, 0,
       "io_qos set... io_num:3 pri_num:1\n\nERR:io_qos set failed !!!  \n"
       "The command io 0xff550008 0x05 failed with status 127\n",
       {}, {}, {"io: inaccessible or not found"}, {{kTqaRegister, kUnchanged}}}}},
    {"NoLogcat", kMissingTool, "no logcat", {}, {{"fault", "logcat", "notool", ""}}, nullptr,
     {{kRun, {"-log-ans"}, 0,
       "\nSearching for typical err logs... \n\nERR:log-ans logcat capture failed with status 127, log not analysed"
       " ! \n",
       {}, {}, {}, {}},
      // A failing line leaves its file empty and the dump goes on.
      {kRun, {"-dump-info"}, 0, kAnyOutput, {"-dump-info END !!!"}, {}, {},
       {{kWork + "dumpInfo/logcat.txt", ""}}}}},
    {"NoPropertyTools", kMissingTool, "no getprop and no setprop", {},
     {{"fault", "getprop", "notool", ""}, {"fault", "setprop", "notool", ""}}, nullptr,
     {{kRun, {"-hwc", "-enable-hwc"}, 0, "\nThe cmd is \"zy-m -hwc -enable-hwc\"  \n\nNow hwc version is:\n\n\n", {},
       {}, {"setprop: inaccessible or not found"}, {{"/vboard/props/sys.hwc.compose_policy", kAbsent}}}}},
    // The accelerator's clock reads 0: each theoretical time is infinite.
    {"NoBusybox", kMissingTool, "no busybox", {}, {{"fault", "busybox", "notool", ""}}, nullptr,
     {{kRun, {"-tqa", "perf"}, 0, kAnyOutput,
       {"rgba8888 1280x720 -> rgba8888 1280x720 test ok cost time",
        "rgba8888 3840x2160 -> rgba8888 3840x2160 test ok cost time"},
       {"fail"}, {"busybox: inaccessible or not found"}, {}}}},

    // A full /data: the file a link to /dev/full, or every file written
    // limited to 32 KiB.
    {"FullKernelVersion", kFullData, "kernel_version cannot take a byte", {},
     {{"full", kWork + "kernel_version", "", ""}}, nullptr,
     {{kRun, {"-v"}, 0, "The file=/data/zy-m-file/kernel_version cann't open \n" + kVersion, {}, {}, {}, {}}}},
    {"FullClockCaptures", kFullData, "the clock-summary captures cannot take a byte (no devfreq)", {},
     join(kNoDevfreq,
          {{"full", kWork + "sysSet/gpu.log", "", ""}, {"full", kWork + "sysSet/ddr.log", "", ""}}),
     nullptr,
     {{kRun, {"-sys-set", "info"}, 0, kAnyOutput,
       {"The file=/data/zy-m-file/sysSet/gpu.log cann't open \nThe file=/data/zy-m-file/sysSet/ddr.log cann't open \n"
        "GPU utilisation"},
       {}, {}, {}}}},
    {"FullRegulatorList", kFullData, "the regulator list cannot take a byte", {},
     {{"full", kWork + "vol/all_vdd.log", "", ""}}, nullptr,
     {{kRun, {"-vol", "get"}, 0, "The file=/data/zy-m-file/vol/all_vdd.log cann't open \n", {}, {}, {}, {}},
      {kRun, {"-vol", "set", "0", "700000"}, 0,
       "The file=/data/zy-m-file/vol/all_vdd.log cann't open \n"
       "\nERR:Voltage input Id illegality! Your input:0 ,Please input 0~-1\n\n",
       {}, {}, {}, {{"/sys/kernel/debug/regulator/vdd_arm/voltage", kUnchanged}}}}},
    {"FullIoReadings", kFullData, "the register readings cannot take a byte", {},
     {{"full", kWork + "dumpInfo/io_priority.txt", "", ""}}, nullptr,
     {{kRun, {"-io-qos", "get"}, 0,
       "io_qos get... The file=/data/zy-m-file/dumpInfo/io_priority.txt cann't open \n" + kSetUsage, {}, {}, {},
       {}}}},
    // Reading it back would give endless zero bytes.
    {"FullIoListing", kFullData, "the translated listing cannot take a byte", {},
     {{"full", kWork + "dumpInfo/translate_io_priority.txt", "", ""}}, nullptr,
     {{kRun, {"-io-qos", "get"}, 0,
       "io_qos get... ERROR: the capture /data/zy-m-file/dumpInfo/translate_io_priority.txt was not taken: its "
       "shell line failed with status 1\n" + kSetUsage,
       {}, {}, {}, {}}}},
    {"FullDumpArchive", kFullData, "the dump archive cannot take a byte", {},
     {{"full", kWork + "dumpInfo.tar", "", ""}}, nullptr,
     {{kRun, {"-dump-info"}, 0, kAnyOutput,
       {"\nDUMP-ERR: /data/zy-m-file/dumpInfo/../dumpInfo.tar could not be written, no archive made ! \n"},
       {"END"}, {}, {{kWork + "dumpInfo.tar", kAbsent}}}}},
    {"DumpArchiveFillsUp", kFullData, "/data fills up while the archive is written", {}, {}, nullptr,
     {{kFillingUp, {"-dump-info"}, 0, kAnyOutput,
       {"\nDUMP-ERR: /data/zy-m-file/dumpInfo/../dumpInfo.tar could not be written, no archive made ! \n"},
       {"END"}, {}, {{kWork + "dumpInfo.tar", kAbsent}}}}},
    // A capture is a file the tool writes itself: a device in its place is
    // refused.
    {"LogCaptureFillsUp", kFullData, "/data fills up while the log capture is written", {},
     {{"write", "/vboard/log", std::string(40000, 'x') + "\n", ""}}, nullptr,
     {{kFillingUp, {"-log-ans"}, 0,
       "\nSearching for typical err logs... \n\nERR:log-ans logcat capture failed with status 1, log not analysed ! \n",
       {}, {}, {"File too large"}, {}}}},
    {"FullLogCapture", kFullData, "the log capture a link to /dev/full", {},
     {{"full", kWork + "logAns/logcat_ans.log", "", ""}}, nullptr,
     {{kRun, {"-log-ans"}, 0,
       "\nSearching for typical err logs... \n\nERR:log-ans capture /data/zy-m-file/logAns/logcat_ans.log is not a "
       "regular file, log not analysed ! \n",
       {}, {}, {}, {}}}},
    {"FullDemoImage", kFullData, "the demo's output image cannot take a byte", {},
     {{"full", kDemoOut, "", ""}}, nullptr,
     {{kRun, {"-tqa", "demo"}, 0, kAnyOutput, {"src:1280x720 rgba8888 dst:1280x720 rgba8888 cost time"}, {},
       {"open " + kDemoOut + " and write ok\nCould not write " + kDemoOut + " (No space left on device), removed\n"},
       {{kDemoOut, kAbsent}}}}},

    // Closed standard descriptors: /dev/null stands in for them, so no file
    // the tool opens becomes one and no line goes astray (every cell also
    // checks that nothing complains of a bad descriptor).
    {"ClosedStandardOutput", kClosedDescriptor, "standard output closed", {}, {}, nullptr,
     {{kNoStdout, {"-vol", "get"}, 0, "", {}, {}, {}, {}},
      {kNoStdout, {"-io-qos", "get"}, 0, "", {}, {}, {}, {}},
      {kNoStdout, {"-sys-set", "info"}, 0, "", {}, {}, {}, {}},
      {kNoStdout, {"-dump-info"}, 0, "", {}, {}, {}, {}}}},
    {"ClosedStandardError", kClosedDescriptor, "standard error closed", {}, {{"dir", kWork + "tqa", "", ""}},
     nullptr,
     {{kNoStderr, {"-tqa", "demo"}, 0, kAnyOutput, {"src:1280x720 rgba8888 dst:1280x720 rgba8888 cost time"}, {}, {},
       {}},
      {kNoStderr, {"-lxo", "-p"}, 0, kAnyOutput, {"LXOtest ..\n"}, {}, {}, {}}}},
    {"ClosedStandardInput", kClosedDescriptor, "standard input closed", {}, {}, nullptr,
     {{kNoStdin, {"-log-ans"}, 0, kAnyOutput, {"\nSearching for typical err logs... \n", "Use time="}, {}, {}, {}},
      {kNoStdin, {"-dump-info"}, 0, kAnyOutput, {"-dump-info END !!!"}, {}, {}, {}}}},
};

// Cells of the bad-input table (tests/e2e/bad_input_test.cpp) that belong
// to the matrix: they run there and are recorded here.
struct Shared {
  std::vector<std::string> words;
  Fault kind;
  const char* fault;
  const char* badInputCase;
};
const Shared kShared[] = {
    {{"-tqa", "perf"}, kInterrupted, "Ctrl-C while the clocks are pinned", "TqaPerfCtrlC"},
    {{"-tqa", "perf"}, kInterrupted, "SIGTERM while the clocks are pinned", "TqaPerfSigterm"},
    {{"-tqa", "perf"}, kInterrupted, "hang-up while the clocks are pinned", "TqaPerfHangUp"},
    {{"-dump-info", "300", "-hwc"}, kInterrupted, "Ctrl-C during the snapshots", "DumpInfoHwcCtrlC"},
    {{"-dump-info", "300", "-hwc"}, kInterrupted, "SIGTERM during the snapshots", "DumpInfoHwcSigterm"},
    {{"-dump-info", "300", "-hwc"}, kInterrupted, "hang-up during the snapshots", "DumpInfoHwcHangUp"},
    {{"-dump-info", "300", "-hwc"}, kInterrupted, "SIGQUIT during the snapshots", "DumpInfoHwcQuit"},
    {{"-vol", "set", "0", "700000"}, kRefusedWrite, "vdd_arm's voltage node read-only", "VolSetOnReadOnlyNode"},
    {{"-vol", "set", "0", "700000"}, kRefusedWrite, "the vol folder read-only, holding an earlier list",
     "VolSetWithStaleListInReadOnlyFolder"},
    {{"-io-qos", "get"}, kRefusedWrite, "the dump folder read-only, holding earlier listings",
     "IoQosGetInReadOnlyFolder"},
    {{"-sys-set", "info"}, kRefusedWrite, "the sysSet folder read-only, holding an earlier capture (no DMC devfreq)",
     "ClockSummaryCaptureInReadOnlyFolder"},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A probe line for a held display test (whose process is $pid): while the
// test runs, and at most 30 s, it waits until the test has printed what
// the cell expects of each stream, as far as the first line of the last
// part expected (as often as the parts hold that line), since the
// bandwidth load's thread may print after the main thread has begun to
// wait.
std::string wait_for_parts(const Cell& cell) {
  std::string probe = ":";
  auto wait = [&probe](const std::vector<std::string>& parts, const std::string& file) {
    if (parts.empty()) return;
    const std::string line = parts.back().substr(0, parts.back().find('\n'));
    const long times = std::count_if(parts.begin(), parts.end(), [&line](const std::string& part) {
      return part.substr(0, part.find('\n')) == line;
    });
    std::string quoted = "'";
    for (char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    probe += "; n=0; until [ \"$(grep -cF -- " + quoted + "' /data/held." + file + ")\" -ge " +
             std::to_string(times) + " ] || ! kill -0 $pid 2>/dev/null || [ $n -ge 600 ]; do sleep 0.05; " +
             "n=$((n + 1)); done";
  };
  wait(cell.outHas, "out");
  wait(cell.errHas, "err");
  return probe;
}

vb::Result run(const vb::Board& board, const Cell& cell) {
  std::vector<std::string> argv = {"zy-m"};
  argv.insert(argv.end(), cell.words.begin(), cell.words.end());
  switch (cell.how) {
    case kHeld:
      return lxo_e2e::hold(board, cell.words, wait_for_parts(cell));
    case kBeside:
      return lxo_e2e::hold_beside(board, kFirstWindow, cell.words, wait_for_parts(cell));
    case kFillingUp:
      // mksh counts the limit in blocks of 512 bytes.
      argv.insert(argv.begin(), {"sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$@\"", "sh"});
      return board.run(argv);
    case kNoVulkan:
      return run_without_loader(board, cell.words);
    case kNoStdout:
    case kNoStderr:
    case kNoStdin: {
      const char* close = cell.how == kNoStdout ? ">&-" : cell.how == kNoStderr ? "2>&-" : "<&-";
      argv.insert(argv.begin(), {"sh", "-c", std::string("exec \"$@\" ") + close, "sh"});
      return board.run(argv);
    }
    case kRun:
      break;
  }
  return board.run(argv);
}

// What lies outside the board that a run could have changed: the board's
// view left mounted on the host, files beside the board, the tool's
// working directory on the host, processes left running in the board.
std::string outside(const vb::Board& board) {
  std::string view;
  if (board_cases::host_mounts().find(board.dir()) != std::string::npos) view += "the board mounted on the host\n";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(board.dir()).parent_path()))
    view += "beside the board: " + entry.path().filename().string() + "\n";
  if (std::filesystem::exists("/data/zy-m-file")) view += "/data/zy-m-file on the host\n";
  for (const std::string& pid : board_cases::processes_in(board.dir())) view += "left running: " + pid + "\n";
  return view;
}

std::string contents(const vb::Board& board, const std::string& path) {
  return board.exists(path) ? board.read(path) : kAbsent;
}

// Whether `parts` occur in `text` in this order.
void expect_in_order(const std::string& text, const std::vector<std::string>& parts, const char* stream) {
  size_t from = 0;
  for (const std::string& part : parts) {
    const size_t at = text.find(part, from);
    EXPECT_NE(at, std::string::npos) << stream << " lacks, or has out of order:\n" << part << "\n--\n" << text;
    if (at != std::string::npos) from = at + part.size();
  }
}

std::string command_of(const std::vector<std::string>& words);

class FaultMatrix : public ::testing::TestWithParam<Row> {};

TEST_P(FaultMatrix, EachCommandOnTheBrokenBoard) {
  const Row& row = GetParam();
  // No cell has a display, whatever the machine running the tests has.
  vb::ScopedEnv noDisplay("DISPLAY", nullptr);
  vb::ScopedEnv noEglPlatform("EGL_PLATFORM", nullptr);
  vb::Board board(kChip, row.newOptions);
  for (const Step& step : row.setup) {
    board_cases::prepare(board, step);
    if (HasFatalFailure()) return;
  }
  std::unique_ptr<FaultLayer> driver;
  if (row.driverFault != nullptr) driver = std::make_unique<FaultLayer>(board, row.driverFault);
  for (const Cell& cell : row.cells) {
    SCOPED_TRACE(command_of(cell.words));
    std::map<std::string, std::string> before;
    for (const auto& [path, expected] : cell.files)
      if (expected == kUnchanged) before[path] = contents(board, path);
    const std::string outsideBefore = outside(board);

    const vb::Result r = run(board, cell);

    EXPECT_EQ(r.status, cell.status) << r.err;
    if (cell.out != kAnyOutput) {
      EXPECT_EQ(r.out, cell.out);
    }
    expect_in_order(r.out, cell.outHas, "standard output");
    for (const std::string& part : cell.outLacks)
      EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n--\n" << r.out;
    expect_in_order(r.err, cell.errHas, "standard error");
    EXPECT_EQ(r.err.find("Bad file descriptor"), std::string::npos) << r.err;
    for (const auto& [path, expected] : cell.files)
      EXPECT_EQ(contents(board, path), expected == kUnchanged ? before[path] : expected) << path;
    EXPECT_EQ(outside(board), outsideBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, FaultMatrix, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// The record: docs/fault-matrix.md, made from the tables above.

const char kRecordPath[] = ZYM_SOURCE_DIR "/docs/fault-matrix.md";

// The command as the record names it: its words, the display test's window
// and buffer specifications left out.
std::string command_of(const std::vector<std::string>& words) {
  std::string command = "zy-m";
  for (size_t i = 0; i < words.size(); ++i) {
    const bool spec = i > 0 && (words[i - 1] == "-w" || words[i - 1] == "-f");
    command += " " + (spec ? std::string("…") : words[i]);
  }
  return command;
}

// A text as a code span, control characters written as C escapes.
std::string code(const std::string& text) {
  std::string span;
  for (char c : text) {
    if (c == '\n') {
      span += "\\n";
    } else if (c == '\t') {
      span += "\\t";
    } else {
      span += c;
    }
  }
  return "`` " + span + " ``";
}

// What a cell records of its outcome: its whole standard output or the
// first part expected of it, the first part expected of standard error, a
// status other than 0, and what the files it checks hold.
std::string outcome(const Cell& cell) {
  std::string text;
  if (cell.out != kAnyOutput) {
    text = cell.out.empty() ? "prints nothing" : code(cell.out);
  } else if (!cell.outHas.empty()) {
    text = "… " + code(cell.outHas.front()) + " …";
  }
  if (!cell.errHas.empty())
    text += (text.empty() ? "" : "; ") + std::string("standard error … ") + code(cell.errHas.front()) + " …";
  if (cell.status != 0) text += " (status " + std::to_string(cell.status) + ")";
  for (const auto& [path, expected] : cell.files) {
    text += "; " + code(path) + " ";
    if (expected == kAbsent) {
      text += "absent";
    } else if (expected == kUnchanged) {
      text += "unchanged";
    } else {
      text += expected.empty() ? "empty" : "holds " + code(expected);
    }
  }
  return text;
}

std::string record() {
  // Per command (in the order of their names, which groups each command's
  // forms), its entries: the fault's column, the fault, the outcome.
  struct Entry {
    Fault kind;
    std::string fault, outcome;
  };
  std::map<std::string, std::vector<Entry>> commands;
  for (const Row& row : kRows)
    for (const Cell& cell : row.cells) commands[command_of(cell.words)].push_back({row.kind, row.fault, outcome(cell)});
  for (const Shared& shared : kShared) {
    const board_cases::Outcome bad = board_cases::bad_input_outcome(shared.badInputCase);
    std::string text = code(bad.out) + (bad.status != 0 ? " (status " + std::to_string(bad.status) + ")" : "");
    commands[command_of(shared.words)].push_back(
        {shared.kind, shared.fault, text + " (bad input " + shared.badInputCase + ")"});
  }

  std::string text =
      "# Fault matrix\n\n"
      "Each command of `zy-m` on a virtual board broken in each way that concerns it. Made from the table of\n"
      "`tests/e2e/fault_matrix_test.cpp`, which runs every cell (tests `Boards/FaultMatrix.*`); do not edit it by\n"
      "hand. After changing the table, write it again with\n\n"
      "    ZYM_WRITE_FAULT_MATRIX=1 build/tests/zym_e2e --gtest_filter='FaultMatrixRecord.*'\n\n"
      "The table names the faults each command meets; the outcomes follow it. An outcome is the command's whole\n"
      "standard output, or (between `…`) the part the test holds it to, and its standard error where the fault\n"
      "shows there. The exit status is 0 unless given. The files a fault could leave half-written, or of an\n"
      "earlier run read as this one's, are checked and listed with the outcome; every cell also checks that\n"
      "nothing outside the board changed (no mount, file or process of the board left on the host).\n"
      "Outcomes marked \"bad input\" are cases of `tests/e2e/bad_input_test.cpp`, which runs them. The display\n"
      "test (`-lxo` but `-p`) never ends by itself: it is stopped with SIGTERM once it waits, hence status 143.\n"
      "Forms not listed take the paths of a listed one (`-gpu perf` and `max-load` those of `max-fps`, every\n"
      "`-sys-set` form those of `perf`, `info` and `gpu mid -alone`); the accelerator's auto test (`-tqa test`,\n"
      "seconds a run) meets a missing device in `tests/e2e/tqa_test.cpp`.\n"
      "An interrupted run is stopped by the signal named, sent to its process group as a terminal sends it, once\n"
      "it has changed the board (the bad-input cases hold its files to what the board held before the run, or\n"
      "to what it must be given back); it ends by that signal. The GPU frequency scan, stopped alike, is checked\n"
      "with a display in `tests/e2e/gpu_window_test.cpp`. A closed standard descriptor is closed by the shell\n"
      "that starts the command; no cell's standard error complains of a bad file descriptor.\n\n";
  text += "| Command |";
  for (const char* name : kFaultNames) text += std::string(" ") + name + " |";
  text += "\n|---|";
  for (size_t i = 0; i < std::size(kFaultNames); ++i) text += "---|";
  text += "\n";
  for (const auto& [command, entries] : commands) {
    text += "| `" + command + "` |";
    for (size_t kind = 0; kind < std::size(kFaultNames); ++kind) {
      std::string cell;
      for (const Entry& entry : entries)
        if (entry.kind == static_cast<Fault>(kind)) cell += (cell.empty() ? " " : "<br>") + entry.fault;
      text += cell + " |";
    }
    text += "\n";
  }
  text += "\n## Outcomes\n";
  for (const auto& [command, entries] : commands) {
    text += "\n### `" + command + "`\n\n";
    for (size_t kind = 0; kind < std::size(kFaultNames); ++kind)
      for (const Entry& entry : entries)
        if (entry.kind == static_cast<Fault>(kind))
          text += std::string("- ") + kFaultNames[kind] + ", " + entry.fault + ": " + entry.outcome + "\n";
  }
  return text;
}

TEST(FaultMatrixRecord, MatchesTheTable) {
  const std::string made = record();
  if (std::getenv("ZYM_WRITE_FAULT_MATRIX") != nullptr) {
    std::filesystem::create_directories(ZYM_SOURCE_DIR "/docs");
    std::ofstream(kRecordPath, std::ios::binary) << made;
  }
  EXPECT_EQ(board_cases::slurp(kRecordPath), made)
      << kRecordPath << " differs from the table; write it again with ZYM_WRITE_FAULT_MATRIX=1 "
      << "build/tests/zym_e2e --gtest_filter='FaultMatrixRecord.*'";
  for (const Shared& shared : kShared)
    EXPECT_FALSE(board_cases::bad_input_outcome(shared.badInputCase).out.empty()) << shared.badInputCase;
}

}  // namespace
