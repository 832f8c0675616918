// The information report of a gathered VulkanInfo, on standard output.
#pragma once

#include "vulkan/vk_gather.h"

// The line printed when the instance has no physical device.
extern const char kNoDeviceLine[];

// The whole report: instance extensions and layers, then every device.
void PrintInfo(const VulkanInfo& info, const Options& options);
