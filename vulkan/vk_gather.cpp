/*
 * Collects into a VulkanInfo model what the loaded Vulkan implementation offers: instance layers
 * and extensions, then each physical device's properties, memory, features, queue families, layers
 * and extensions, reached through a temporary instance. Every list comes through the enumerate
 * template, which repeats the count-then-data calls while the result is VK_INCOMPLETE and ends the
 * process through die on any other failure. GatherGpu also creates and destroys a device on each
 * GPU to prove that creation works. vk_result_name and die turn a VkResult into the text of those
 * error messages.
 */
#include "vulkan/vk_gather.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Pairs a result code with its printed name. vk_result_name searches the table linearly, so the
// order of entries does not affect the lookup.
struct ResultName {
  VkResult result;
  const char* name;
};

// -8 has no name of its own.
const ResultName kResultNames[] = {
    {VK_ERROR_INCOMPATIBLE_DRIVER, "VK_ERROR_INCOMPATIBLE_DRIVER"},
    {VK_ERROR_EXTENSION_NOT_PRESENT, "VK_ERROR_EXTENSION_NOT_PRESENT"},
    {VK_ERROR_LAYER_NOT_PRESENT, "VK_ERROR_LAYER_NOT_PRESENT"},
    {VK_ERROR_MEMORY_MAP_FAILED, "VK_ERROR_MEMORY_MAP_FAILED"},
    {VK_ERROR_DEVICE_LOST, "VK_ERROR_DEVICE_LOST"},
    {VK_ERROR_INITIALIZATION_FAILED, "VK_ERROR_INITIALIZATION_FAILED"},
    {VK_ERROR_OUT_OF_DEVICE_MEMORY, "VK_ERROR_OUT_OF_DEVICE_MEMORY"},
    {VK_ERROR_OUT_OF_HOST_MEMORY, "VK_ERROR_OUT_OF_HOST_MEMORY"},
    {VK_SUCCESS, "VK_SUCCESS"},
    {VK_NOT_READY, "VK_NOT_READY"},
    {VK_TIMEOUT, "VK_TIMEOUT"},
    {VK_EVENT_SET, "VK_EVENT_SET"},
    {VK_EVENT_RESET, "VK_EVENT_RESET"},
    {VK_INCOMPLETE, "VK_INCOMPLETE"},
};

// Joins the command name and the phase suffix, e.g. "vkEnumeratePhysicalDevices" + " (count)",
// before handing them to die.
[[noreturn]] void die_in(const char* call, const char* step, VkResult result) {
  die((std::string(call) + step).c_str(), result);
}

// The two-call enumeration: the count, then the data. VK_INCOMPLETE means
// the list grew between the two calls: the count is asked again and the
// data call repeated until the whole list came.
template <typename T, typename Call>
std::vector<T> enumerate(const char* call_name, Call call) {
  // Declared outside the loop so that the data from the last pass is what gets returned.
  std::vector<T> list;
  VkResult result;
  do {
    uint32_t count = 0;
    result = call(&count, nullptr);
    if (result != VK_SUCCESS) die_in(call_name, " (count)", result);
    // Sized to the count before the data call; a count of 3 gives room for 3 entries.
    list.resize(count);
    result = call(&count, list.data());
    // The data call sets count to how many entries it wrote, so the vector is trimmed to that. On
    // VK_INCOMPLETE the loop asks for a fresh count.
    list.resize(count);
  } while (result == VK_INCOMPLETE);
  // Here result is anything but VK_INCOMPLETE, and a failed data call ends the process with the "
  // (data)" suffix.
  if (result != VK_SUCCESS) die_in(call_name, " (data)", result);
  return list;
}

// A null layer asks for the implementation's own extensions; a layer name asks for that layer's
// extensions.
ExtensionList EnumerateInstanceExtensions(const char* layer) {
  return enumerate<VkExtensionProperties>(
      "vkEnumerateInstanceExtensionProperties", [layer](uint32_t* count, VkExtensionProperties* data) {
        return vkEnumerateInstanceExtensionProperties(layer, count, data);
      });
}

ExtensionList EnumerateDeviceExtensions(VkPhysicalDevice gpu, const char* layer) {
  return enumerate<VkExtensionProperties>(
      "vkEnumerateDeviceExtensionProperties",
      [gpu, layer](uint32_t* count, VkExtensionProperties* data) {
        return vkEnumerateDeviceExtensionProperties(gpu, layer, count, data);
      });
}

// Exact, case-sensitive match on extensionName; an empty list gives false.
bool has_extension(const ExtensionList& list, const char* name) {
  for (const VkExtensionProperties& extension : list) {
    if (std::strcmp(extension.extensionName, name) == 0) return true;
  }
  return false;
}

// Fills one GpuInfo. The layers are enumerated before layerExtensions, so that entry i of
// layerExtensions belongs to entry i of layers.
void GatherGpu(VkPhysicalDevice gpu, GpuInfo* info) {
  vkGetPhysicalDeviceProperties(gpu, &info->properties);
  vkGetPhysicalDeviceMemoryProperties(gpu, &info->memory);
  vkGetPhysicalDeviceFeatures(gpu, &info->features);
  uint32_t count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, nullptr);
  info->queues.resize(count);
  vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, info->queues.data());
  // Trimmed in case the second call reports fewer families than the first.
  info->queues.resize(count);

  info->layers = enumerate<VkLayerProperties>(
      "vkEnumerateDeviceLayerProperties", [gpu](uint32_t* n, VkLayerProperties* data) {
        return vkEnumerateDeviceLayerProperties(gpu, n, data);
      });
  info->extensions = EnumerateDeviceExtensions(gpu, nullptr);
  for (const VkLayerProperties& layer : info->layers) {
    info->layerExtensions.push_back(EnumerateDeviceExtensions(gpu, layer.layerName));
  }

  // The device is made once to prove it can be, with everything the
  // physical device offers.
  const float priority = 0.0f;
  VkDeviceQueueCreateInfo queue = {};
  queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
  // Family 0 with one queue is requested, whatever that family's flags are.
  queue.queueFamilyIndex = 0;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  const char* swapchain = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
  VkDeviceCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
  create.queueCreateInfoCount = 1;
  create.pQueueCreateInfos = &queue;
  // Swapchain is enabled only when the device lists it, so a device without it is still created
  // instead of failing with VK_ERROR_EXTENSION_NOT_PRESENT.
  if (has_extension(info->extensions, swapchain)) {
    create.enabledExtensionCount = 1;
    create.ppEnabledExtensionNames = &swapchain;
  }
  // Enables every feature the device reported as supported, because info->features was filled
  // above.
  create.pEnabledFeatures = &info->features;
  VkDevice device = VK_NULL_HANDLE;
  VkResult result = vkCreateDevice(gpu, &create, nullptr, &device);
  if (result != VK_SUCCESS) die("vkCreateDevice", result);
  // Destroyed at once; nothing in GpuInfo keeps the device.
  vkDestroyDevice(device, nullptr);
}

}  // namespace

// Linear search of kResultNames; any code that is not listed, -8 among them, yields the
// placeholder text.
const char* vk_result_name(VkResult result) {
  for (const ResultName& entry : kResultNames) {
    if (entry.result == result) return entry.name;
  }
  return "<unknown VkResult>";
}

void die(const char* what, VkResult result) {
  // Example: die("vkCreateDevice", VK_ERROR_DEVICE_LOST) prints "vkCreateDevice failed:
  // VK_ERROR_DEVICE_LOST (-4)".
  std::fprintf(stderr, "%s failed: %s (%d)\n", what, vk_result_name(result), result);
  std::exit(1);
}

// Instance layers and extensions are enumerated before any instance exists. The instance created
// below serves only to reach the physical devices, and it is destroyed after every GpuInfo has
// been filled.
void GatherInfo(VulkanInfo* info) {
  info->layers = enumerate<VkLayerProperties>(
      "vkEnumerateInstanceLayerProperties",
      [](uint32_t* count, VkLayerProperties* data) { return vkEnumerateInstanceLayerProperties(count, data); });
  info->extensions = EnumerateInstanceExtensions(nullptr);
  for (const VkLayerProperties& layer : info->layers) {
    info->layerExtensions.push_back(EnumerateInstanceExtensions(layer.layerName));
  }

  VkApplicationInfo app = {};
  app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  app.pApplicationName = "vkinfo";
  app.pEngineName = "vkinfo";
  app.apiVersion = VK_MAKE_VERSION(1, 0, 0);
  const char* debug_report = VK_EXT_DEBUG_REPORT_EXTENSION_NAME;
  VkInstanceCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  create.pApplicationInfo = &app;
  // Debug report is requested only if the implementation lists it, so instance creation does not
  // fail when it is absent.
  if (has_extension(info->extensions, debug_report)) {
    create.enabledExtensionCount = 1;
    create.ppEnabledExtensionNames = &debug_report;
  }
  VkInstance instance = VK_NULL_HANDLE;
  VkResult result = vkCreateInstance(&create, nullptr, &instance);
  if (result != VK_SUCCESS) die("vkCreateInstance", result);

  std::vector<VkPhysicalDevice> gpus = enumerate<VkPhysicalDevice>(
      "vkEnumeratePhysicalDevices", [instance](uint32_t* count, VkPhysicalDevice* data) {
        return vkEnumeratePhysicalDevices(instance, count, data);
      });
  // Sized first so that GatherGpu writes each entry in place; gpus[i] and info->gpus[i] share an
  // index.
  info->gpus.resize(gpus.size());
  for (size_t i = 0; i < gpus.size(); ++i) GatherGpu(gpus[i], &info->gpus[i]);
  vkDestroyInstance(instance, nullptr);
}
