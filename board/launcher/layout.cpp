/*
 * Works out host locations: board paths under DIR/root, the launcher's own directory from
 * /proc/self/exe, and the tool build directory from VBOARD_BUILD.
 */
#include "layout.h"

#include "error.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace vboard {

static std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) throw sysError("getcwd");
  return std::string(cwd) + "/" + path;
}

BoardDir::BoardDir(const std::string& d) : dir(absolute(d)) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
}

std::string BoardDir::host(const std::string& inside) const {
  if (inside.empty() || inside[0] != '/') throw Error("not an absolute board path: " + inside);
  // Appending a slash lets one search find ".." anywhere, at the end too: "/a/.." becomes "/a/../"
  // and is refused, while "/a..b" is allowed.
  if ((inside + "/").find("/../") != std::string::npos)
    throw Error("board path may not contain '..': " + inside);
  return root() + inside;
}

std::string sourceDir() { return VBOARD_SOURCE_DIR; }

std::string selfDir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // n equal to the buffer size may mean a truncated path, so it is refused along with errors and
  // empty results.
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) throw Error("cannot find the launcher's own path");
  std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/'));
}

std::string toolBuildDir() {
  const char* build = std::getenv("VBOARD_BUILD");
  return build && *build ? std::string(build) : selfDir();
}

}  // namespace vboard
