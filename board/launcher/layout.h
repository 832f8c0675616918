// Where things are: the board directory's layout on the host, and the
// launcher's own surroundings (its source tree, its build directory).
#pragma once

#include <string>

namespace vboard {

// A board directory DIR holds the board's file system under DIR/root (what
// the view shows as "/") and the launcher's own records beside it.
struct BoardDir {
  explicit BoardDir(const std::string& dir);  // made absolute

  std::string dir;
  std::string root() const { return dir + "/root"; }
  std::string faults() const { return dir + "/faults"; }
  // Host path of a path as seen inside the view; refuses relative paths and
  // ".." components so nothing outside the board can be named.
  std::string host(const std::string& inside) const;
};

// board/ of the source tree: profiles, file templates, the tool scripts.
std::string sourceDir();

// Directory holding this executable (and the zy-m binary of the same build).
std::string selfDir();

// The build whose tool, device interposer, GPU driver and Vulkan library the
// board shows and whose files (the Vulkan shaders) it copies: the
// environment's VBOARD_BUILD (a build for another processor, whose tests use
// this launcher), else selfDir().
std::string toolBuildDir();

}  // namespace vboard
