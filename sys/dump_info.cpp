// zy-m -dump-info [num] [-hwc]: collects versions, logs and num snapshots
// of the display, clock, frequency, fence, composer, process and property
// state into the dump directory, and packs it into dumpInfo.tar.
#include "sys/dump_info.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <cutils/properties.h>

#include "common/fixed_format.h"
#include "common/platform_lookup.h"
#include "common/progress.h"
#include "common/shell.h"
#include "common/work_dirs.h"
#include "sys/gpu_string.h"
#include "sys/io_priority.h"
#include "sys/stop_signals.h"

namespace {

constexpr int kMaxSnapshots = 300;

// The composer's debug-log properties, set for the dump when -hwc is given
// and restored afterwards.
const char* const kHwcLogProps[] = {"sys.hwc.log", "vendor.hwc.log"};
constexpr char kHwcLogAll[] = "511";

bool hwcLogSwitch = false;
char savedHwcLog[2][PROPERTY_VALUE_MAX];

// Taken once, before the snapshots; `%s` is the dump directory.
const char* const kSystemFiles[] = {
    "setenforce 0",
    "getprop |grep version > %s/allversion.txt",
    "cp /system/manifest.xml %s/manifest.xml 2>/dev/null",
    "cp /vendor/commit_id.xml %s/commit_id.xml 2>/dev/null",
    "cp /system/build.prop %s/system_build.prop 2>/dev/null",
    "cp /vendor/build.prop %s/vendor_build.prop 2>/dev/null",
    "cp -r /data/anr/ %s 2>/dev/null",
    "logcat -d > %s/logcat.txt",
    "dmesg > %s/dmesg.txt",
};

// A non-empty string of decimal digits from 1 to kMaxSnapshots, else -1.
int snapshot_count(const char* word) {
  if (word[0] == '\0') return -1;
  long value = 0;
  for (const char* c = word; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
    if (value > kMaxSnapshots) return -1;
  }
  return value >= 1 ? static_cast<int>(value) : -1;
}

// The GPU's devfreq device: the platform's GPU entry of the bus-priority
// table, else (a table naming no GPU) the GPU platform device found in
// sysfs, else empty.
std::string gpu_device() {
  if (gpuLineTag >= 0) return qosLines[gpuLineTag];
  char name[100] = "";
  get_gpu_string(name, sizeof name);
  return name;
}

// The signal that asked the dump to stop (a Ctrl-C, SIGTERM, a hang-up),
// 0 while none has: checked after every shell line.
int stopSignal = 0;

bool stopped(int shellStatus) {
  stopSignal = stop_signal(shellStatus);
  return stopSignal != 0;
}

// False when the dump was asked to stop during the snapshot.
bool take_snapshot(int i, const std::vector<SnapshotFile>& files) {
  do_mkdir("%s/log_%d", zy_m_path_dumpInfo, i);
  for (const SnapshotFile& file : files) {
    if (stopped(do_system("%s> %s/log_%d/%s_%d.txt", file.command.c_str(), zy_m_path_dumpInfo, i, file.stem, i)))
      return false;
  }
  usleep(20 * 1000);
  return !stopped(0);
}

// False when the dump was asked to stop before its end.
bool take_files(int count) {
  for (const char* command : kSystemFiles)
    if (stopped(do_system(command, zy_m_path_dumpInfo))) return false;
  std::vector<SnapshotFile> files = snapshot_files(gpu_device(), kernel_4_19 == 1);
  Progress progress("-dump-info");
  for (int i = 0; i < count; ++i) {
    progress.step("snapshot", i + 1, count);
    if (!take_snapshot(i, files)) return false;
  }
  return true;
}

// An archive that tar could not finish (a full /data, a stopped dump) would
// be a half-written file: none is left instead.
void remove_archive() {
  char archive[100];
  if (fixed_format(archive, sizeof archive, "path", "%s/../dumpInfo.tar", zy_m_path_dumpInfo)) unlink(archive);
}

// Nothing can be collected into a dump directory that cannot be written:
// an archive of it would hold an earlier dump's files as this one's.
bool dump_dir_writable() {
  if (access(zy_m_path_dumpInfo, W_OK) == 0) return true;
  std::printf("\nDUMP-ERR: %s cannot be written (%s), nothing dumped ! \n", zy_m_path_dumpInfo,
              std::strerror(errno));
  return false;
}

void set_hwc_log(const char* const values[2]) {
  for (int i = 0; i < 2; ++i) property_set(kHwcLogProps[i], values[i]);
}

}  // namespace

bool parse_dump_args(int argc, char** argv, int* count, bool* hwc) {
  *count = 1;
  *hwc = false;
  if (argc == 2) return true;
  if (argc == 3 && std::strcmp(argv[2], "-hwc") == 0) {
    *hwc = true;
    return true;
  }
  if (argc != 3 && argc != 4) return false;
  if (argc == 4) {
    if (std::strcmp(argv[3], "-hwc") != 0) return false;
    *hwc = true;
  }
  *count = snapshot_count(argv[2]);
  return *count != -1;
}

std::vector<SnapshotFile> snapshot_files(const std::string& gpuDevice, bool kernel419) {
  // Every command is followed by "> file"; the grep lines' trailing space
  // makes their two spaces before it.
  std::string gpuFreqs =
      gpuDevice.empty()
          ? std::string("echo No GPU devfreq device known on this platform ")
          : "cat /sys/class/devfreq/" + shell_word(gpuDevice.c_str()) + "/available_frequencies ";
  return {
      {"cat /sys/kernel/debug/dri/0/summary ", "LXO_summary"},
      {"cat /d/clk/clk_summary ", "CLK_summary"},
      {"cat /d/clk/clk_summary|grep core ", "clk_cpu"},
      {"cat /d/clk/clk_summary|grep gpu  ", "clk_gpu"},
      {"cat /d/clk/clk_summary|grep ddr  ", "clk_ddr"},
      {"cat /d/clk/clk_summary|grep lxo  ", "clk_lxo"},
      {"cat /d/clk/clk_summary|grep lcd  ", "clk_lcd"},
      {gpuFreqs, "avai_freq_gpu"},
      {"cat /sys/class/devfreq/dmc/available_frequencies ", "avai_freq_dmc"},
      {"cat /sys/devices/system/cpu/cpu0/cpufreq/scaling_available_frequencies ", "avai_freq_cpu"},
      {kernel419 ? "cat /d/sync/info " : "cat /d/sync ", "dump_fence"},
      {"dumpsys SurfaceFlinger ", "dump_SurfaceFlinger"},
      {"ps ", "ps"},
      {"ps -ef ", "ps_ef"},
      {"getprop ", "getprop"},
  };
}

void dumpInfo_time(int count) {
  if (getplatform() == -1) {
    std::printf("This platform is not supported... \n");
    return;
  }
  PlatformRow row = platform_row(platformId);
  std::printf("\nThe num_platform is :%d %s %s\n\nPlease wait about 1 minute...\n\n", platformId, row.chip,
              row.androidTag);
  if (!dump_dir_writable()) return;
  // From here a stop signal ends the dump after its current line,
  // and the composer-log properties are given back first.
  catch_stop_signals();
  if (hwcLogSwitch) {
    const char* const all[2] = {kHwcLogAll, kHwcLogAll};
    set_hwc_log(all);
  }
  bool whole = take_files(count);
  if (hwcLogSwitch) {
    if (whole) whole = !stopped(do_system("logcat -d > %s/logcat_later_hwc_debug.txt", zy_m_path_dumpInfo));
    const char* const saved[2] = {savedHwcLog[0], savedHwcLog[1]};
    set_hwc_log(saved);
  } else if (whole) {
    whole = !stopped(do_system("logcat -d > %s/logcat_later.txt", zy_m_path_dumpInfo));
  }
  if (whole) whole = !stopped(do_system("dmesg > %s/dmesg_later.txt", zy_m_path_dumpInfo));
  usleep(2 * 1000);
  bool archived = false;
  if (whole) {
    const int status = do_system("tar cvf %s/../dumpInfo.tar %s >/dev/null", zy_m_path_dumpInfo, zy_m_path_dumpInfo);
    whole = !stopped(status);
    archived = status == 0;
    if (!archived) remove_archive();
  }
  if (whole && !archived) {
    std::printf("\nDUMP-ERR: %s/../dumpInfo.tar could not be written, no archive made ! \n", zy_m_path_dumpInfo);
    return;
  }
  if (!whole) {
    std::printf("\n-dump-info stopped by signal %d%s\n", stopSignal,
                hwcLogSwitch ? ", sys.hwc.log and vendor.hwc.log restored" : "");
    end_by_signal(stopSignal);
  }
  std::printf("-dump-info END !!!  get infomation from system to: %s/../dumpInfo.tar\n",
              zy_m_path_dumpInfo);
}

int dumpInfo(int argc, char** argv) {
  int count = 0;
  bool hwc = false;
  if (!parse_dump_args(argc, argv, &count, &hwc)) {
    std::printf("\nDUMP-ERR: input parameter illegality ! \n");
    return -1;
  }
  if (hwc) {
    std::printf("\nDump_times: %d -hwc\n", count);
    for (int i = 0; i < 2; ++i) property_get(kHwcLogProps[i], savedHwcLog[i], "null");
    hwcLogSwitch = true;
  } else {
    std::printf("\nDump_times: %d \n", count);
  }
  dumpInfo_time(count);
  return 0;
}
