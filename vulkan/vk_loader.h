// The Vulkan entry-point table: one global function pointer per command of
// vk_commands.h, named like the command and typed with its standard
// function-pointer type, filled from the platform's Vulkan library at run
// time. The tool's Vulkan code calls every command through these variables,
// so it starts (and says what is wrong) on a board without Vulkan.
#pragma once

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#ifndef VK_USE_PLATFORM_ANDROID_KHR
#define VK_USE_PLATFORM_ANDROID_KHR
#endif
#include <vulkan/vulkan.h>

#include "vulkan/vk_commands.h"

#define ZYM_VK_DECLARE(name) extern PFN_##name name;
ZYM_VK_COMMANDS(ZYM_VK_DECLARE)
#undef ZYM_VK_DECLARE

// Opens "libvulkan.so" and looks every command up in it, storing what it
// finds (null for a name the library lacks). 1 when the library opened, 0
// when it cannot be opened or lacks vkCreateAndroidSurfaceKHR (the table is
// then left as it was). Nothing is printed. Every call opens and resolves
// again; the handle is kept open.
int InitVulkan();
