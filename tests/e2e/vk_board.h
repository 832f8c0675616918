// What the Vulkan end-to-end tests put into a board: the tests' fault layer
// and the independent device reader, both from this build's probes/.
#pragma once

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

inline void install_build_file(const vb::Board& board, const std::string& name, const std::string& inside) {
  std::ifstream in(std::string(ZYM_BUILD_DIR) + "/probes/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  board.write(inside, bytes.str());
  chmod(board.host(inside).c_str(), 0755);
}

// The fault layer, enabled for every Vulkan instance of the board while the
// object lives, answering with the fault named (see the layer's source) and
// recording the frames into the board's file `frames` when one is given.
// Mesa's device-selection layer is switched off meanwhile: it does not
// survive an instance without devices.
class FaultLayer {
 public:
  FaultLayer(const vb::Board& board, const char* fault, const char* frames = nullptr) {
    install_build_file(board, "libVkLayer_zym_fault.so", std::string(kDir) + "/libVkLayer_zym_fault.so");
    install_build_file(board, "VkLayer_zym_fault.json", std::string(kDir) + "/VkLayer_zym_fault.json");
    setenv("VK_LAYER_PATH", kDir, 1);
    setenv("VK_INSTANCE_LAYERS", "VK_LAYER_ZYM_fault", 1);
    setenv("VK_LOADER_LAYERS_DISABLE", "VK_LAYER_MESA_device_select", 1);
    setenv("ZYM_VK_FAULT", fault, 1);
    if (frames != nullptr) setenv("ZYM_VK_FRAMES", frames, 1);
  }
  ~FaultLayer() {
    for (const char* name :
         {"VK_LAYER_PATH", "VK_INSTANCE_LAYERS", "VK_LOADER_LAYERS_DISABLE", "ZYM_VK_FAULT", "ZYM_VK_FRAMES"}) {
      unsetenv(name);
    }
  }
  FaultLayer(const FaultLayer&) = delete;
  FaultLayer& operator=(const FaultLayer&) = delete;

 private:
  static constexpr const char* kDir = "/data/local/tmp/vklayer";
};

// The file the host's Vulkan loader is loaded from ("" when there is none).
inline std::string host_loader_file() {
  void* loader = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  if (loader == nullptr || dlinfo(loader, RTLD_DI_LINKMAP, &map) != 0) return "";
  char real[PATH_MAX];
  return realpath(map->l_name, real) != nullptr ? real : "";
}

// Runs `zy-m WORDS` on a board without Vulkan: the host's loader, which the
// board's library passes every command to, is hidden (/dev/null bound over
// it) in a mount namespace of the test's own that the board's view
// inherits.
inline vb::Result run_without_loader(const vb::Board& board, const std::vector<std::string>& words) {
  std::vector<std::string> argv = {"/usr/bin/unshare", "--mount", "/bin/sh", "-c",
                                   "mount --bind /dev/null \"$1\" && shift && exec \"$@\"", "sh",
                                   host_loader_file(), ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--", "zy-m"};
  argv.insert(argv.end(), words.begin(), words.end());
  return vb::runProgram(argv);
}
