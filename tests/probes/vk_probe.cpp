// Reads what the Vulkan implementation offers straight from the host's
// loader, one raw field per line, for the tests to hold the -vk info report
// against:
//   instance-extension NAME SPEC
//   instance-layer NAME SPEC IMPLEMENTATION DESCRIPTION...
//   instance-layer-extension LAYER NAME SPEC
//   device NAME... / device-type N / device-api N / device-driver N /
//   device-ids VENDOR DEVICE
//   heap INDEX SIZE FLAGS, followed by its memory types: memory-type INDEX HEAP FLAGS
//   queue INDEX FLAGS COUNT TIMESTAMP-BITS WIDTH HEIGHT DEPTH
//   features V0 V1 ... (every VkBool32 of VkPhysicalDeviceFeatures in order)
//   device-extension NAME SPEC
//   device-layer NAME SPEC IMPLEMENTATION DESCRIPTION...
//   device-layer-extension LAYER NAME SPEC
// Numbers are decimal.
#include <vulkan/vulkan.h>

#include <cstdio>
#include <vector>

// The probe reads the host's driver as it is: a sanitizer build leaves out
// the leak check, which would only find what the driver keeps for itself
// (it allocates inside a module it has unloaded by the exit check).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

std::vector<VkExtensionProperties> instance_extensions(const char* layer) {
  uint32_t count = 0;
  vkEnumerateInstanceExtensionProperties(layer, &count, nullptr);
  std::vector<VkExtensionProperties> list(count);
  vkEnumerateInstanceExtensionProperties(layer, &count, list.data());
  return list;
}

std::vector<VkExtensionProperties> device_extensions(VkPhysicalDevice gpu, const char* layer) {
  uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(gpu, layer, &count, nullptr);
  std::vector<VkExtensionProperties> list(count);
  vkEnumerateDeviceExtensionProperties(gpu, layer, &count, list.data());
  return list;
}

void print_layer(const char* kind, const VkLayerProperties& layer) {
  std::printf("%s %s %u %u %s\n", kind, layer.layerName, layer.specVersion,
              layer.implementationVersion, layer.description);
}

void print_device(VkPhysicalDevice gpu) {
  VkPhysicalDeviceProperties p;
  vkGetPhysicalDeviceProperties(gpu, &p);
  std::printf("device %s\ndevice-type %d\ndevice-api %u\ndevice-driver %u\ndevice-ids %u %u\n",
              p.deviceName, p.deviceType, p.apiVersion, p.driverVersion, p.vendorID, p.deviceID);
  VkPhysicalDeviceMemoryProperties memory;
  vkGetPhysicalDeviceMemoryProperties(gpu, &memory);
  for (uint32_t h = 0; h < memory.memoryHeapCount; ++h) {
    std::printf("heap %u %llu %u\n", h, static_cast<unsigned long long>(memory.memoryHeaps[h].size),
                memory.memoryHeaps[h].flags);
    for (uint32_t t = 0; t < memory.memoryTypeCount; ++t) {
      if (memory.memoryTypes[t].heapIndex != h) continue;
      std::printf("memory-type %u %u %u\n", t, h, memory.memoryTypes[t].propertyFlags);
    }
  }
  uint32_t count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, nullptr);
  std::vector<VkQueueFamilyProperties> queues(count);
  vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, queues.data());
  for (uint32_t i = 0; i < count; ++i) {
    const VkQueueFamilyProperties& q = queues[i];
    std::printf("queue %u %u %u %u %u %u %u\n", i, q.queueFlags, q.queueCount, q.timestampValidBits,
                q.minImageTransferGranularity.width, q.minImageTransferGranularity.height,
                q.minImageTransferGranularity.depth);
  }
  VkPhysicalDeviceFeatures features;
  vkGetPhysicalDeviceFeatures(gpu, &features);
  const auto* values = reinterpret_cast<const VkBool32*>(&features);
  std::printf("features");
  for (size_t i = 0; i < sizeof features / sizeof *values; ++i) std::printf(" %u", values[i]);
  std::printf("\n");
  for (const VkExtensionProperties& e : device_extensions(gpu, nullptr)) {
    std::printf("device-extension %s %u\n", e.extensionName, e.specVersion);
  }
  vkEnumerateDeviceLayerProperties(gpu, &count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  vkEnumerateDeviceLayerProperties(gpu, &count, layers.data());
  for (const VkLayerProperties& layer : layers) {
    print_layer("device-layer", layer);
    for (const VkExtensionProperties& e : device_extensions(gpu, layer.layerName)) {
      std::printf("device-layer-extension %s %s %u\n", layer.layerName, e.extensionName, e.specVersion);
    }
  }
}

}  // namespace

int main() {
  for (const VkExtensionProperties& e : instance_extensions(nullptr)) {
    std::printf("instance-extension %s %u\n", e.extensionName, e.specVersion);
  }
  uint32_t count = 0;
  vkEnumerateInstanceLayerProperties(&count, nullptr);
  std::vector<VkLayerProperties> layers(count);
  vkEnumerateInstanceLayerProperties(&count, layers.data());
  for (const VkLayerProperties& layer : layers) {
    print_layer("instance-layer", layer);
    for (const VkExtensionProperties& e : instance_extensions(layer.layerName)) {
      std::printf("instance-layer-extension %s %s %u\n", layer.layerName, e.extensionName, e.specVersion);
    }
  }
  VkInstanceCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  VkInstance instance;
  if (vkCreateInstance(&create, nullptr, &instance) != VK_SUCCESS) return 1;
  vkEnumeratePhysicalDevices(instance, &count, nullptr);
  std::vector<VkPhysicalDevice> gpus(count);
  vkEnumeratePhysicalDevices(instance, &count, gpus.data());
  for (VkPhysicalDevice gpu : gpus) print_device(gpu);
  vkDestroyInstance(instance, nullptr);
  return 0;
}
