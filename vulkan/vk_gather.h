// What the Vulkan implementation offers, gathered in one model before any
// of it is printed: instance extensions and layers, and for every physical
// device its identity, memory, features, queue families, extensions and
// layers. Any failing enumeration or creation ends the process (die).
#pragma once

#include <vector>

#include "vulkan/vk_loader.h"

// What the report shows; the information report and the availability
// check both use kReportOptions.
struct Options {
  bool layerDescriptions;  // each layer's description
  bool layerExtensions;    // each layer's extensions
  bool allFeatures;        // every feature with YES or NO (else the supported ones)
};

constexpr Options kReportOptions = {true, true, true};

using ExtensionList = std::vector<VkExtensionProperties>;
using LayerList = std::vector<VkLayerProperties>;

struct GpuInfo {
  VkPhysicalDeviceProperties properties;
  VkPhysicalDeviceMemoryProperties memory;
  VkPhysicalDeviceFeatures features;
  std::vector<VkQueueFamilyProperties> queues;
  ExtensionList extensions;
  LayerList layers;
  std::vector<ExtensionList> layerExtensions;  // one list per entry of layers
};

struct VulkanInfo {
  ExtensionList extensions;
  LayerList layers;
  std::vector<ExtensionList> layerExtensions;  // one list per entry of layers
  std::vector<GpuInfo> gpus;
};

// Fills info; needs the entry points of InitVulkan(). Creates an instance
// and, on each physical device, a device (no layers enabled), and destroys
// them again.
void GatherInfo(VulkanInfo* info);

// The result's name as the error messages give it.
const char* vk_result_name(VkResult result);

// Writes "<what> failed: <name> (<number>)" to standard error and ends the
// process with status 1.
[[noreturn]] void die(const char* what, VkResult result);
