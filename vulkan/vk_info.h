// The Vulkan information report and the availability check.
#pragma once

// -vk info: prints the report; returns 0. A failing enumeration or creation
// ends the process with status 1 before anything is printed.
int vk_info();

// 0 when Vulkan cannot be loaded (after saying so) or at least one physical
// device exists; -1 (after saying so) when there is none. Prints nothing
// else.
int vk_check();
