// The availability check of the Vulkan information report (vk_info of
// vk_entry.h is the report itself).
#pragma once

// 0 when Vulkan cannot be loaded (after saying so) or at least one physical
// device exists; -1 (after saying so) when there is none. Prints nothing
// else.
int vk_check();
