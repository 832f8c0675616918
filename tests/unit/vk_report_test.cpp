// The Vulkan information report of a gathered model: headings and their
// counts, indentation by level, heaps with and without the device-local
// flag, memory types listed under their own heap, queue capability
// letters, every feature, layers with and without extensions.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "vulkan/vk_report.h"

namespace {

// Zero-initialising first leaves the unused part of the fixed name array zeroed. The name must fit
// that array, since strcpy does not check.
VkExtensionProperties extension(const char* name, uint32_t version) {
  VkExtensionProperties e = {};
  std::strcpy(e.extensionName, name);
  e.specVersion = version;
  return e;
}

// The name and description are copied unchecked into fixed arrays, like the extension name above.
VkLayerProperties layer(const char* name, uint32_t spec, uint32_t implementation, const char* text) {
  VkLayerProperties l = {};
  std::strcpy(l.layerName, name);
  l.specVersion = spec;
  l.implementationVersion = implementation;
  std::strcpy(l.description, text);
  return l;
}

// Heap 0 has no flags and heap 1 is device-local. The four memory types point at heaps 1, 0, 1 and
// 0, so the report must group them under their own heap and not in list order. One queue family
// has graphics, compute and transfer, and the other transfer and sparse binding. Three features
// are on. layerExtensions holds one list per entry of layers.
GpuInfo fake_gpu() {
  GpuInfo gpu = {};
  std::strcpy(gpu.properties.deviceName, "Fake GPU");
  gpu.properties.deviceType = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU;
  gpu.properties.apiVersion = VK_MAKE_VERSION(1, 1, 97);
  gpu.properties.driverVersion = 0x2a;
  gpu.properties.vendorID = 0x13b5;
  gpu.properties.deviceID = 0x1234;

  // This is a reference, so the assignments below fill gpu itself.
  VkPhysicalDeviceMemoryProperties& memory = gpu.memory;
  memory.memoryHeapCount = 2;
  memory.memoryHeaps[0] = {0x40000000, 0};
  memory.memoryHeaps[1] = {0x10000800, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};
  const VkMemoryPropertyFlags host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  memory.memoryTypeCount = 4;
  memory.memoryTypes[0] = {VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 1};
  memory.memoryTypes[1] = {host, 0};
  memory.memoryTypes[2] = {0, 1};
  memory.memoryTypes[3] = {host | VK_MEMORY_PROPERTY_HOST_CACHED_BIT | VK_MEMORY_PROPERTY_LAZILY_ALLOCATED_BIT, 0};

  VkQueueFamilyProperties all = {};
  all.queueFlags = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
  all.queueCount = 2;
  all.timestampValidBits = 36;
  all.minImageTransferGranularity = {1, 1, 1};
  VkQueueFamilyProperties sparse = {};
  sparse.queueFlags = VK_QUEUE_TRANSFER_BIT | VK_QUEUE_SPARSE_BINDING_BIT;
  sparse.queueCount = 1;
  gpu.queues = {all, sparse};

  gpu.features.robustBufferAccess = VK_TRUE;
  gpu.features.textureCompressionASTC_LDR = VK_TRUE;
  gpu.features.inheritedQueries = VK_TRUE;
  gpu.extensions = {extension("VK_KHR_swapchain", 70)};
  gpu.layers = {layer("VK_LAYER_B", VK_MAKE_VERSION(1, 0, 5), 2, "Layer B")};
  gpu.layerExtensions = {{extension("VK_EXT_b_device", 3)}};
  return gpu;
}

// The flush moves any buffered printf output into the capture before it is collected; without it,
// text could be missing from the result.
std::string report(const VulkanInfo& info) {
  testing::internal::CaptureStdout();
  PrintInfo(info, kReportOptions);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The instance has two layers and layerExtensions matches them one to one: layer A gets an empty
// list and layer B gets one extension. The whole output is compared with a fixture file.
TEST(VkReport, WholeReportOfOneDevice) {
  VulkanInfo info;
  info.extensions = {extension("VK_KHR_surface", 25), extension("VK_EXT_debug_report", 10)};
  info.layers = {layer("VK_LAYER_A", VK_MAKE_VERSION(1, 3, 211), 1, "Layer A"),
                 layer("VK_LAYER_B", VK_MAKE_VERSION(1, 0, 5), 2, "Layer B")};
  info.layerExtensions = {{}, {extension("VK_EXT_b", 3)}};
  info.gpus = {fake_gpu()};
  EXPECT_EQ(report(info), read_fixture("vk-info-model.txt"));
}

// With no layers and no devices each heading still appears, with [0], and the device list ends
// with the message that the device does not support Vulkan.
TEST(VkReport, NoLayersAndNoDevice) {
  VulkanInfo info;
  info.extensions = {extension("VK_KHR_surface", 25)};
  EXPECT_EQ(report(info),
            "Instance Extensions [1]:\n"
            "   VK_KHR_surface (v25)\n"
            "Instance Layers [0]:\n"
            "PhysicalDevices [0]:\n"
            "Device not support vulkan, if your soc is 4820, 4810 or other soc can support vulkan, "
            "please update GPU driver. \n");
}

// An out-of-range device type prints "<UNKNOWN>", and driver version 0 prints as "/0". The vendor
// and device IDs print in hex without a prefix. vk_result_name knows the named results checked
// here but returns "<unknown VkResult>" for -8 and for VK_ERROR_OUT_OF_DATE_KHR.
TEST(VkReport, DeviceTypeAndResultNames) {
  VulkanInfo info;
  info.gpus = {fake_gpu()};
  info.gpus[0].properties.deviceType = static_cast<VkPhysicalDeviceType>(7);
  info.gpus[0].properties.driverVersion = 0;
  EXPECT_NE(report(info).find("   \"Fake GPU\" (<UNKNOWN>) 1.1.97/0 [13b5:1234]\n"), std::string::npos);

  EXPECT_STREQ(vk_result_name(VK_ERROR_INITIALIZATION_FAILED), "VK_ERROR_INITIALIZATION_FAILED");
  EXPECT_STREQ(vk_result_name(VK_INCOMPLETE), "VK_INCOMPLETE");
  EXPECT_STREQ(vk_result_name(static_cast<VkResult>(-8)), "<unknown VkResult>");
  EXPECT_STREQ(vk_result_name(VK_ERROR_OUT_OF_DATE_KHR), "<unknown VkResult>");
}

}  // namespace
