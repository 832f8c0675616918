#include "common/work_dirs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/shell.h"

const char* const zy_m_path = "/data/zy-m-file";
const char* const zy_m_path_dumpInfo = "/data/zy-m-file/dumpInfo";
const char* const zy_m_path_sysSet = "/data/zy-m-file/sysSet";
const char* const zy_m_path_vk = "/data/zy-m-file/vk";
const char* const zy_m_path_voltage = "/data/zy-m-file/vol";
const char* const zy_m_path_tqa = "/data/zy-m-file/tqa";
const char* const zy_m_path_ext = "/data/zy-m-file/ext";

namespace {

// Set once, at start-up, by runKernel.
bool kernel_4_19 = false;

}  // namespace

bool kernel_is_4_19() { return kernel_4_19; }

void make_work_dirs() {
  static const char* const kDirs[] = {zy_m_path, zy_m_path_dumpInfo, zy_m_path_sysSet, zy_m_path_vk};
  for (const char* dir : kDirs) do_mkdir("%s", dir);
}

void runKernel() {
  char path[100];
  if (!fixed_format(path, sizeof path, "path", "%s/kernel_version", zy_m_path)) return;
  // A kernel_version left by an earlier run (the file now read-only, say)
  // may describe another kernel: only this run's copy is read.
  if (!run_capture(path, "cat /proc/version > %s/kernel_version", zy_m_path)) return;
  WholeFile file = read_whole_file(path);
  if (file.status == WholeFile::kRead && std::strstr(file.text.get(), "Linux version 4.19") != nullptr)
    kernel_4_19 = true;
}
