// The accelerator generation as the kernel device reports it.
#pragma once

namespace tqa {

// The device's get-version request and the size of its text buffer.
constexpr unsigned long kGetVersionRequest = 0x501B;
constexpr int kVersionTextSize = 30;

// The generation (1 or 2) of a driver version text.
int generation_of_version(const char* text);

// Asks /dev/tqa for its version; the first generation when there is no
// device or it does not answer.
int device_generation();

}  // namespace tqa
