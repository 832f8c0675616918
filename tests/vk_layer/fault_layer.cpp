// A Vulkan layer of the tests that makes the implementation below it answer
// as a faulty driver would. ZYM_VK_FAULT chooses the fault:
//   incomplete  the first device-extension count is one short, so the data
//               call that follows answers VK_INCOMPLETE (the list "grew")
//   no-device   the instance has no physical device
//   device      device creation fails with VK_ERROR_INITIALIZATION_FAILED
//   acquire     the first swapchain image acquisition fails with
//               VK_ERROR_OUT_OF_DATE_KHR and acquires nothing
// Everything else passes through. With ZYM_VK_FRAMES naming a file, it
// appends a line "acquire NS" before each swapchain image acquisition and
// "present NS" after each present, NS the monotonic clock in nanoseconds:
// the frames as seen from outside the program. It serves one instance and
// one device at a time, which is all a run of the tool makes at once.
#include <fcntl.h>
#include <unistd.h>
#include <vulkan/vk_layer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// What lies below, looked up while the instance and the device are made
// (the loader's answers change once they exist).
PFN_vkGetInstanceProcAddr nextInstanceProcAddr;
PFN_vkGetDeviceProcAddr nextDeviceProcAddr;
PFN_vkEnumeratePhysicalDevices nextEnumeratePhysicalDevices;
PFN_vkEnumerateDeviceExtensionProperties nextEnumerateDeviceExtensionProperties;
PFN_vkCreateDevice nextCreateDevice;
PFN_vkAcquireNextImageKHR nextAcquireNextImage;
PFN_vkQueuePresentKHR nextQueuePresent;

bool fault(const char* name) {
  const char* chosen = std::getenv("ZYM_VK_FAULT");
  return chosen != nullptr && std::strcmp(chosen, name) == 0;
}

// Appends "EVENT NS" to the file ZYM_VK_FRAMES names, if any.
void record_frame_event(const char* event) {
  const char* path = std::getenv("ZYM_VK_FRAMES");
  if (path == nullptr) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%s %lld\n", event,
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = write(fd, line, static_cast<size_t>(length));
  static_cast<void>(written);  // a lost line shows as a frame missing
  close(fd);
}

template <typename Fn>
Fn next_instance(VkInstance instance, const char* name) {
  return reinterpret_cast<Fn>(nextInstanceProcAddr(instance, name));
}

// The loader's link information for this layer in a create-info chain.
template <typename Info>
Info* link_info(const void* next, VkStructureType type) {
  auto* info = static_cast<Info*>(const_cast<void*>(next));
  while (info != nullptr && !(info->sType == type && info->function == VK_LAYER_LINK_INFO)) {
    info = static_cast<Info*>(const_cast<void*>(info->pNext));
  }
  return info;
}

VKAPI_ATTR VkResult VKAPI_CALL CreateInstance(const VkInstanceCreateInfo* create,
                                              const VkAllocationCallbacks* allocator,
                                              VkInstance* instance) {
  auto* link = link_info<VkLayerInstanceCreateInfo>(create->pNext,
                                                    VK_STRUCTURE_TYPE_LOADER_INSTANCE_CREATE_INFO);
  if (link == nullptr) return VK_ERROR_INITIALIZATION_FAILED;
  nextInstanceProcAddr = link->u.pLayerInfo->pfnNextGetInstanceProcAddr;
  link->u.pLayerInfo = link->u.pLayerInfo->pNext;
  VkResult result =
      next_instance<PFN_vkCreateInstance>(VK_NULL_HANDLE, "vkCreateInstance")(create, allocator, instance);
  if (result != VK_SUCCESS) return result;
  nextEnumeratePhysicalDevices =
      next_instance<PFN_vkEnumeratePhysicalDevices>(*instance, "vkEnumeratePhysicalDevices");
  nextEnumerateDeviceExtensionProperties = next_instance<PFN_vkEnumerateDeviceExtensionProperties>(
      *instance, "vkEnumerateDeviceExtensionProperties");
  nextCreateDevice = next_instance<PFN_vkCreateDevice>(*instance, "vkCreateDevice");
  return result;
}

VKAPI_ATTR VkResult VKAPI_CALL EnumeratePhysicalDevices(VkInstance instance, uint32_t* count,
                                                        VkPhysicalDevice* devices) {
  if (fault("no-device")) {
    *count = 0;
    return VK_SUCCESS;
  }
  return nextEnumeratePhysicalDevices(instance, count, devices);
}

VKAPI_ATTR VkResult VKAPI_CALL EnumerateDeviceExtensionProperties(VkPhysicalDevice gpu, const char* layer,
                                                                  uint32_t* count,
                                                                  VkExtensionProperties* properties) {
  static bool shortened = false;
  VkResult result = nextEnumerateDeviceExtensionProperties(gpu, layer, count, properties);
  if (fault("incomplete") && !shortened && layer == nullptr && properties == nullptr &&
      result == VK_SUCCESS && *count > 0) {
    --*count;
    shortened = true;
  }
  return result;
}

VKAPI_ATTR VkResult VKAPI_CALL CreateDevice(VkPhysicalDevice gpu, const VkDeviceCreateInfo* create,
                                            const VkAllocationCallbacks* allocator, VkDevice* device) {
  if (fault("device")) return VK_ERROR_INITIALIZATION_FAILED;
  auto* link =
      link_info<VkLayerDeviceCreateInfo>(create->pNext, VK_STRUCTURE_TYPE_LOADER_DEVICE_CREATE_INFO);
  if (link == nullptr) return VK_ERROR_INITIALIZATION_FAILED;
  nextDeviceProcAddr = link->u.pLayerInfo->pfnNextGetDeviceProcAddr;
  link->u.pLayerInfo = link->u.pLayerInfo->pNext;
  VkResult result = nextCreateDevice(gpu, create, allocator, device);
  if (result == VK_SUCCESS) {
    nextAcquireNextImage =
        reinterpret_cast<PFN_vkAcquireNextImageKHR>(nextDeviceProcAddr(*device, "vkAcquireNextImageKHR"));
    nextQueuePresent = reinterpret_cast<PFN_vkQueuePresentKHR>(nextDeviceProcAddr(*device, "vkQueuePresentKHR"));
  }
  return result;
}

VKAPI_ATTR VkResult VKAPI_CALL AcquireNextImageKHR(VkDevice device, VkSwapchainKHR swapchain,
                                                   uint64_t timeout, VkSemaphore semaphore,
                                                   VkFence fence, uint32_t* index) {
  record_frame_event("acquire");
  static bool failed = false;
  if (fault("acquire") && !failed) {
    failed = true;
    return VK_ERROR_OUT_OF_DATE_KHR;
  }
  return nextAcquireNextImage(device, swapchain, timeout, semaphore, fence, index);
}

VKAPI_ATTR VkResult VKAPI_CALL QueuePresentKHR(VkQueue queue, const VkPresentInfoKHR* present) {
  const VkResult result = nextQueuePresent(queue, present);
  record_frame_event("present");
  return result;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetDeviceProcAddr(VkDevice device, const char* name);

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetInstanceProcAddr(VkInstance instance, const char* name);

struct Command {
  const char* name;
  PFN_vkVoidFunction function;
};

#define ZYM_LAYER_COMMAND(name, function) {name, reinterpret_cast<PFN_vkVoidFunction>(function)}
const Command kInstanceCommands[] = {
    ZYM_LAYER_COMMAND("vkGetInstanceProcAddr", GetInstanceProcAddr),
    ZYM_LAYER_COMMAND("vkCreateInstance", CreateInstance),
    ZYM_LAYER_COMMAND("vkEnumeratePhysicalDevices", EnumeratePhysicalDevices),
    ZYM_LAYER_COMMAND("vkEnumerateDeviceExtensionProperties", EnumerateDeviceExtensionProperties),
    ZYM_LAYER_COMMAND("vkCreateDevice", CreateDevice),
    ZYM_LAYER_COMMAND("vkGetDeviceProcAddr", GetDeviceProcAddr),
};
const Command kDeviceCommands[] = {
    ZYM_LAYER_COMMAND("vkGetDeviceProcAddr", GetDeviceProcAddr),
    ZYM_LAYER_COMMAND("vkAcquireNextImageKHR", AcquireNextImageKHR),
    ZYM_LAYER_COMMAND("vkQueuePresentKHR", QueuePresentKHR),
};
#undef ZYM_LAYER_COMMAND

template <size_t N>
PFN_vkVoidFunction own(const Command (&commands)[N], const char* name) {
  for (const Command& command : commands) {
    if (std::strcmp(command.name, name) == 0) return command.function;
  }
  return nullptr;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetInstanceProcAddr(VkInstance instance, const char* name) {
  if (PFN_vkVoidFunction function = own(kInstanceCommands, name)) return function;
  return nextInstanceProcAddr != nullptr ? nextInstanceProcAddr(instance, name) : nullptr;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetDeviceProcAddr(VkDevice device, const char* name) {
  if (PFN_vkVoidFunction function = own(kDeviceCommands, name)) return function;
  return nextDeviceProcAddr != nullptr ? nextDeviceProcAddr(device, name) : nullptr;
}

}  // namespace

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkNegotiateLoaderLayerInterfaceVersion(
    VkNegotiateLayerInterface* interface) {
  if (interface->loaderLayerInterfaceVersion > 2) interface->loaderLayerInterfaceVersion = 2;
  interface->pfnGetInstanceProcAddr = GetInstanceProcAddr;
  interface->pfnGetDeviceProcAddr = GetDeviceProcAddr;
  interface->pfnGetPhysicalDeviceProcAddr = nullptr;
  return VK_SUCCESS;
}
