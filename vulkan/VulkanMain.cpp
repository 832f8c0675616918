// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "vulkan/vk_entry.h"

int vk_test() { return 0; }
