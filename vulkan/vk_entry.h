// The Vulkan commands' entry functions.
#pragma once

// -vk info: the report of instance, layers, devices, queues, memory and
// features.
int vk_info();
// -vk test: the triangle test.
int vk_test();
