// -vk info: the report of what the board's Vulkan offers; vk_check: the
// same gathering, silent, to tell whether a usable device exists.
#include "vulkan/vk_info.h"

#include <cstdio>

#include "vulkan/vk_gather.h"
#include "vulkan/vk_report.h"

namespace {

void print_unavailable() {
  std::printf("Vulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) exist \n");
}

}  // namespace

int vk_info() {
  if (InitVulkan() == 0) {
    print_unavailable();
    return 0;
  }
  VulkanInfo info;
  GatherInfo(&info);
  PrintInfo(info, kReportOptions);
  return 0;
}

int vk_check() {
  if (InitVulkan() == 0) {
    print_unavailable();
    return 0;
  }
  VulkanInfo info;
  GatherInfo(&info);
  if (info.gpus.empty()) {
    std::printf("%s\n", kNoDeviceLine);
    return -1;
  }
  return 0;
}
