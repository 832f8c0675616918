#include "vulkan/vk_loader.h"

#include <dlfcn.h>

#define ZYM_VK_DEFINE(name) PFN_##name name = nullptr;
ZYM_VK_COMMANDS(ZYM_VK_DEFINE)
#undef ZYM_VK_DEFINE

int InitVulkan() {
  // Resolve now, local scope: what flag 0 means to the board's 32-bit
  // loader, and what glibc accepts (it refuses a mode of 0).
  void* library = dlopen("libvulkan.so", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return 0;
  // A loader without the Android surface (a desktop loader found where the
  // platform's is missing) cannot show anything on this system's windows:
  // it is no Vulkan here, and the table stays as it was.
  if (dlsym(library, "vkCreateAndroidSurfaceKHR") == nullptr) {
    dlclose(library);
    return 0;
  }
#define ZYM_VK_RESOLVE(name) name = reinterpret_cast<PFN_##name>(dlsym(library, #name));
  ZYM_VK_COMMANDS(ZYM_VK_RESOLVE)
#undef ZYM_VK_RESOLVE
  return 1;
}
