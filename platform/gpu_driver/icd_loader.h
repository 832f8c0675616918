// The host's OpenCL ICD loader, opened on first use.
#pragma once

// The loader's entry point of that name, or nullptr when the loader or the
// entry is missing.
void* icd_entry(const char* name);

// The same, typed as the entry point fn of the OpenCL headers.
template <typename Fn>
Fn icd(const char* name) {
  return reinterpret_cast<Fn>(icd_entry(name));
}
