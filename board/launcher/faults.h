// `vboard fault`: breaks a board on purpose, for tests of failure paths.
//   missing PATH    removes the file or directory (a link is removed, not
//                   its target)
//   readonly PATH   the node stays readable but opening it for writing
//                   fails: `run` bind-mounts it read-only inside the view
//   notool NAME     removes a board tool from the board's tool directories
//   noentry NAME    the board's vendor libraries stop exporting the
//                   function NAME
//   blitfail N      the Nth blit request to /dev/tqa from now on fails
// PATH is a path as seen inside the board.
#pragma once

#include "layout.h"

#include <string>
#include <vector>

namespace vboard {

void addFault(const BoardDir& board, const std::string& kind, const std::string& what);

// Paths that `run` must make read-only, in the order they were asked for.
std::vector<std::string> readonlyPaths(const BoardDir& board);

}  // namespace vboard
