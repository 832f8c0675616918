// The environment of commands run on the board: the board's own variables
// (PATH with the board's tool directories first, ...) plus the caller's
// display, sanitizer and graphics-driver settings.
#pragma once

#include <string>
#include <vector>

namespace vboard {

std::vector<std::string> boardEnvironment(char** callerEnvironment);

// Replaces the process with COMMAND (searched on the board's PATH) in the
// board's environment, to which `extra` adds or replaces variables
// ("NAME=VALUE"). Exits with 127 when the command is not found, 126 when it
// cannot be run.
[[noreturn]] void execOnBoard(char* const* command, const std::vector<std::string>& extra = {});

}  // namespace vboard
