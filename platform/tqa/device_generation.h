// The accelerator generation as the kernel device reports it.
#pragma once

namespace tqa {

// The generation (1 or 2) of a driver version text.
int generation_of_version(const char* text);

// Asks /dev/tqa for its version; the first generation when there is no
// device or it does not answer.
int device_generation();

}  // namespace tqa
