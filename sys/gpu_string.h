// Finding the GPU's platform device.
#pragma once

#include <cstddef>

// Writes the name of the GPU's platform device directory (ending in ".gpu",
// or ".rogue-g6110") into name, a buffer of `size` bytes; leaves it
// untouched when none is found or the name does not fit. Returns 0.
int get_gpu_string(char* name, size_t size);
