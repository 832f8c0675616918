// -vk info: the report of what the board's Vulkan offers; vk_check: the
// same gathering, silent, to tell whether a usable device exists.
#include "vulkan/vk_info.h"

#include <cstdio>

#include "vulkan/vk_entry.h"
#include "vulkan/vk_gather.h"
#include "vulkan/vk_report.h"

namespace {

// Loads the entry points and gathers; false, after saying so, when the
// Vulkan library cannot be loaded.
bool load_and_gather(VulkanInfo* info) {
  if (InitVulkan() == 0) {
    std::printf("Vulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) exist \n");
    return false;
  }
  GatherInfo(info);
  return true;
}

}  // namespace

int vk_info() {
  VulkanInfo info;
  if (load_and_gather(&info)) PrintInfo(info, kReportOptions);
  return 0;
}

int vk_check() {
  VulkanInfo info;
  if (!load_and_gather(&info)) return 0;
  if (info.gpus.empty()) {
    std::printf("%s\n", kNoDeviceLine);
    return -1;
  }
  return 0;
}
