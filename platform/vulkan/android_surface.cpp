// The platform's Vulkan library on the host. The host's loader
// (libvulkan.so.1, this library's dependency) answers every command except
// two: its drivers have no Android surface, so instance creation asks for
// VK_KHR_xlib_surface wherever VK_KHR_android_surface is asked for, and an
// Android surface is made as an Xlib surface on the X window that the
// compositor stand-in gives as the layer's native window. As on Android,
// where the driver stays loaded for the life of the process, the drivers
// the host's loader opens are never unloaded.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>
#include <system/window.h>

#define VK_USE_PLATFORM_XLIB_KHR
#define VK_USE_PLATFORM_ANDROID_KHR
#include <vulkan/vulkan.h>

#include <cstring>
#include <vector>

namespace {

void* host_loader() {
  static void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
  return loader;
}

// A command of the host's loader itself (never this library's own).
template <typename Fn>
Fn host_command(const char* name) {
  void* loader = host_loader();
  return loader != nullptr ? reinterpret_cast<Fn>(dlsym(loader, name)) : nullptr;
}

// Keeps a loaded library loaded for good.
int keep_loaded(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkCreateInstance(const VkInstanceCreateInfo* info,
                                                           const VkAllocationCallbacks* allocator,
                                                           VkInstance* instance) {
  static const auto create = host_command<PFN_vkCreateInstance>("vkCreateInstance");
  if (create == nullptr) return VK_ERROR_INITIALIZATION_FAILED;
  if (info == nullptr) return create(info, allocator, instance);
  std::vector<const char*> extensions(info->ppEnabledExtensionNames,
                                      info->ppEnabledExtensionNames + info->enabledExtensionCount);
  for (const char*& name : extensions) {
    if (std::strcmp(name, VK_KHR_ANDROID_SURFACE_EXTENSION_NAME) == 0) name = VK_KHR_XLIB_SURFACE_EXTENSION_NAME;
  }
  VkInstanceCreateInfo host = *info;
  host.ppEnabledExtensionNames = extensions.data();
  VkResult result = create(&host, allocator, instance);
  // The loader has opened the drivers by now.
  if (result == VK_SUCCESS) dl_iterate_phdr(keep_loaded, nullptr);
  return result;
}

extern "C" VKAPI_ATTR VkResult VKAPI_CALL vkCreateAndroidSurfaceKHR(
    VkInstance instance, const VkAndroidSurfaceCreateInfoKHR* info,
    const VkAllocationCallbacks* allocator, VkSurfaceKHR* surface) {
  static const auto create = host_command<PFN_vkCreateXlibSurfaceKHR>("vkCreateXlibSurfaceKHR");
  if (create == nullptr || info == nullptr || info->window == nullptr) {
    return VK_ERROR_INITIALIZATION_FAILED;
  }
  VkXlibSurfaceCreateInfoKHR xlib = {};
  xlib.sType = VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR;
  xlib.dpy = static_cast<Display*>(info->window->host_display);
  xlib.window = info->window->host_window;
  return create(instance, &xlib, allocator, surface);
}
