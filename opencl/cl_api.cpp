/*
 * Fills a ClApi with the OpenCL entry points found by name in the GPU driver library. The
 * library's path is chosen by the board's platform property. A table of names and struct offsets
 * lets a single loop fill every slot. The result is all or nothing: either every slot is filled,
 * or the table is cleared.
 */
#include "opencl/cl_api.h"

#include <cutils/properties.h>
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "common/chips.h"

namespace {

struct Entry {
  const char* name;
  int line;       // printed when the lookup fails
  size_t offset;  // of its slot in ClApi
};

// Prefixes "cl" to the member name, so the symbol and the slot always share one spelling. The line
// value is only printed when a lookup fails.
#define ENTRY(fn, line) {"cl" #fn, line, offsetof(ClApi, fn)}
const Entry kEntries[] = {
    ENTRY(GetPlatformIDs, 234),        ENTRY(GetDeviceIDs, 243),
    ENTRY(CreateContext, 252),         ENTRY(GetDeviceInfo, 261),
    ENTRY(CreateCommandQueue, 270),    ENTRY(CreateProgramWithSource, 279),
    ENTRY(GetProgramBuildInfo, 288),   ENTRY(CreateBuffer, 297),
    ENTRY(CreateKernel, 306),          ENTRY(SetKernelArg, 315),
    ENTRY(EnqueueWriteBuffer, 324),    ENTRY(WaitForEvents, 333),
    ENTRY(EnqueueNDRangeKernel, 342),  ENTRY(EnqueueReadBuffer, 350),
    ENTRY(ReleaseEvent, 359),          ENTRY(ReleaseKernel, 367),
    ENTRY(ReleaseProgram, 376),        ENTRY(ReleaseMemObject, 384),
    ENTRY(ReleaseCommandQueue, 392),   ENTRY(ReleaseContext, 400),
    ENTRY(BuildProgram, 409),
};
#undef ENTRY

// The slot of an entry point in the table.
void** slot_of(ClApi* api, const Entry& entry) {
  return reinterpret_cast<void**>(reinterpret_cast<char*>(api) + entry.offset);
}

}  // namespace

int SearchApi(ClApi* api) {
  char platform[PROPERTY_VALUE_MAX];
  property_get("ro.board.platform", platform, "0");
  std::printf("load 32bit \n");
  const char* path = chip_of_platform(platform).gpu->openclLibrary;
  // The board's 32-bit loader takes flags 0 as "now, local"; glibc wants
  // them spelt out.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    std::printf("vn_debug can't not find libGLES_mali.so ! error=%s \n", error ? error : "");
    return -1;
  }
  for (const Entry& entry : kEntries) {
    void** slot = slot_of(api, entry);
    // A slot that is already set is kept, so a caller may supply its own function before the call.
    if (*slot != nullptr) continue;
    *slot = dlsym(library, entry.name);
    if (*slot == nullptr) {
      std::printf(" can't not find line = %d target function in libGLES_mali.so \n", entry.line);
      *api = ClApi{};
      dlclose(library);
      return -1;
    }
  }
  // On success the library handle is never closed, so the looked-up pointers stay valid for the
  // rest of the run.
  return 0;
}
