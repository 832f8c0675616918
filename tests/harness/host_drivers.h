// What the GPU tests need of the host beside the board: its graphics
// drivers (the board passes EGL, Vulkan and OpenCL on to the host's) and
// a display to draw on. A test that finds one missing is skipped with the
// reason, which ctest reports as skipped (tests/CMakeLists.txt), not failed.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace vb {

// "" when one of the directories holds a driver manifest (*.json, or *.icd
// for OpenCL), else why the test cannot run.
inline std::string missing_manifest(std::initializer_list<const char*> dirs, const std::string& what) {
  for (const char* dir : dirs) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.path().extension() == ".json" || entry.path().extension() == ".icd") return "";
  }
  return "no " + what + " on this host";
}

inline std::string missing_egl_driver() {
  return missing_manifest({"/usr/share/glvnd/egl_vendor.d", "/etc/glvnd/egl_vendor.d"}, "EGL driver");
}

inline std::string missing_vulkan_driver() {
  return missing_manifest({"/usr/share/vulkan/icd.d", "/etc/vulkan/icd.d"}, "Vulkan driver");
}

inline std::string missing_opencl_driver() { return missing_manifest({"/etc/OpenCL/vendors"}, "OpenCL driver"); }

// The reasons that are not empty, joined.
inline std::string missing_any(std::initializer_list<std::string> reasons) {
  std::string joined;
  for (const std::string& reason : reasons)
    if (!reason.empty()) joined += (joined.empty() ? "" : "; ") + reason;
  return joined;
}

}  // namespace vb

// Ends the test as skipped, with the reasons, when one of the texts given
// is not empty: something the test needs is not on this host (a test
// includes gtest before).
#define ZYM_SKIP_IF_MISSING(...)                                \
  do {                                                          \
    const std::string missing_ = vb::missing_any({__VA_ARGS__}); \
    if (!missing_.empty()) GTEST_SKIP() << missing_;            \
  } while (0)
