// The triangle test's instance, Android surface, device and vertex buffer.
#include <cstring>

#include "vulkan/VulkanMain.h"

namespace {

// The triangle: three positions of (x, y, z).
const float kVertices[] = {
    -1.0f, -1.0f, 0.0f,  //
    1.0f,  -1.0f, 0.0f,  //
    0.0f,  1.0f,  0.0f,
};

// The lowest memory type the mask allows that the host can map coherently;
// 0 when there is none.
uint32_t host_coherent_type(VkPhysicalDevice gpu, uint32_t typeBits) {
  // Both bits must be present: a type with only HOST_VISIBLE fails the (flags & wanted) == wanted
  // test, so the memcpy in CreateBuffers needs no flush.
  const VkMemoryPropertyFlags wanted =
      VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  VkPhysicalDeviceMemoryProperties memory;
  vkGetPhysicalDeviceMemoryProperties(gpu, &memory);
  // Bit i of typeBits stands for memory type i, and the bound of 32 keeps 1u << i inside a 32-bit
  // word. Example: typeBits 0b0110, where types 1 and 2 are both host-visible and coherent,
  // returns 1.
  for (uint32_t i = 0; i < 32 && i < memory.memoryTypeCount; ++i) {
    if ((typeBits & (1u << i)) != 0 && (memory.memoryTypes[i].propertyFlags & wanted) == wanted) {
      return i;
    }
  }
  return 0;
}

}  // namespace

// Fills test.deviceState in dependency order: the instance, the Android surface on window, the
// first physical device, its first graphics queue family, then a logical device with one queue and
// the swapchain extension. Each step reads the handles that the earlier steps stored.
void CreateVulkanDevice(VulkanTest& test, ANativeWindow* window, const VkApplicationInfo* appInfo) {
  const char* const instanceExtensions[] = {"VK_KHR_surface", "VK_KHR_android_surface"};
  VkInstanceCreateInfo instance = {};
  instance.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  instance.pApplicationInfo = appInfo;
  // Must match the number of names in instanceExtensions.
  instance.enabledExtensionCount = 2;
  instance.ppEnabledExtensionNames = instanceExtensions;
  vk_step(vkCreateInstance(&instance, nullptr, &test.deviceState.instance), 129);

  VkAndroidSurfaceCreateInfoKHR surface = {};
  surface.sType = VK_STRUCTURE_TYPE_ANDROID_SURFACE_CREATE_INFO_KHR;
  surface.window = window;
  vk_step(vkCreateAndroidSurfaceKHR(test.deviceState.instance, &surface, nullptr, &test.deviceState.surface), 137);

  uint32_t gpuCount = 0;
  // Two-call enumeration: the first call only sets gpuCount, and the second fills a vector sized
  // from it.
  vk_step(vkEnumeratePhysicalDevices(test.deviceState.instance, &gpuCount, nullptr), 143);
  std::vector<VkPhysicalDevice> gpus(gpuCount);
  vk_step(vkEnumeratePhysicalDevices(test.deviceState.instance, &gpuCount, gpus.data()), 145);
  // Only the first enumerated device is taken; an empty list leaves VK_NULL_HANDLE.
  test.deviceState.gpu = gpus.empty() ? VK_NULL_HANDLE : gpus[0];

  uint32_t familyCount = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(test.deviceState.gpu, &familyCount, nullptr);
  std::vector<VkQueueFamilyProperties> families(familyCount);
  vkGetPhysicalDeviceQueueFamilyProperties(test.deviceState.gpu, &familyCount, families.data());
  // The scan stops at the first family that has the graphics bit. Example: families {TRANSFER,
  // GRAPHICS|COMPUTE} give 1. When no family has the bit, family ends equal to familyCount.
  uint32_t family = 0;
  while (family < familyCount && (families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) == 0) ++family;
  test.deviceState.queueFamilyIndex = family;

  // pQueuePriorities points at this local, which has to live until vkCreateDevice returns.
  const float priority = 1.0f;
  VkDeviceQueueCreateInfo queue = {};
  queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
  queue.queueFamilyIndex = family;
  queue.queueCount = 1;
  queue.pQueuePriorities = &priority;
  const char* const deviceExtensions[] = {"VK_KHR_swapchain"};
  VkDeviceCreateInfo device = {};
  device.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
  device.queueCreateInfoCount = 1;
  device.pQueueCreateInfos = &queue;
  device.enabledExtensionCount = 1;
  device.ppEnabledExtensionNames = deviceExtensions;
  // The queue handle is fetched only when vk_step passes back VK_SUCCESS; on any other result
  // test.deviceState.queue is not written.
  if (vk_step(vkCreateDevice(test.deviceState.gpu, &device, nullptr, &test.deviceState.device), 194) == VK_SUCCESS)
    vkGetDeviceQueue(test.deviceState.device, family, 0, &test.deviceState.queue);
}

// Creates a vertex buffer sized to kVertices (9 floats, 36 bytes), backs it with host-visible
// coherent memory, copies the triangle in and binds the memory at offset 0. CreateVulkanDevice
// must run first, because this reads device, gpu and queueFamilyIndex.
bool CreateBuffers(VulkanTest& test) {
  VkBufferCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
  create.size = sizeof kVertices;
  create.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
  create.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  create.queueFamilyIndexCount = 1;
  create.pQueueFamilyIndices = &test.deviceState.queueFamilyIndex;
  vk_step(vkCreateBuffer(test.deviceState.device, &create, nullptr, &test.vertexBuffer), 380);

  VkMemoryRequirements requirements;
  vkGetBufferMemoryRequirements(test.deviceState.device, test.vertexBuffer, &requirements);
  VkMemoryAllocateInfo allocate = {};
  allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
  // requirements.size can be larger than the 36 bytes asked for, since the driver applies its own
  // alignment. The whole allocation is mapped, but only sizeof kVertices bytes are written.
  allocate.allocationSize = requirements.size;
  allocate.memoryTypeIndex = host_coherent_type(test.deviceState.gpu, requirements.memoryTypeBits);
  vk_step(vkAllocateMemory(test.deviceState.device, &allocate, nullptr, &test.vertexMemory), 400);

  void* data = nullptr;
  // The copy and the unmap happen only if mapping returned VK_SUCCESS; the bind below runs either
  // way.
  if (vk_step(vkMapMemory(test.deviceState.device, test.vertexMemory, 0, requirements.size, 0, &data), 404) ==
      VK_SUCCESS) {
    std::memcpy(data, kVertices, sizeof kVertices);
    vkUnmapMemory(test.deviceState.device, test.vertexMemory);
  }
  vk_step(vkBindBufferMemory(test.deviceState.device, test.vertexBuffer, test.vertexMemory, 0), 409);
  return true;
}
