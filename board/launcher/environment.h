// The environment of commands run on the board: the board's own variables
// (PATH with the board's tool directories first, ...) plus the caller's
// display, sanitizer and graphics-driver settings.
#pragma once

#include <string>
#include <vector>

namespace vboard {

// `preload` is the device interposer every program of the board preloads.
std::vector<std::string> boardEnvironment(char** callerEnvironment, const std::string& preload);

}  // namespace vboard
