#include "icd_loader.h"

#include <dlfcn.h>

void* icd_entry(const char* name) {
  // The loader is opened once, on the first lookup, and a failed open is never retried.
  static void* loader = dlopen("libOpenCL.so.1", RTLD_NOW | RTLD_LOCAL);
  return loader != nullptr ? dlsym(loader, name) : nullptr;
}
