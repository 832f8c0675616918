// The shell services of `vboard serve`: a command (or an interactive shell)
// run on the board as `vboard run` runs it, its streams carried over one adb
// stream.
#pragma once

#include "adb_shell_protocol.h"

namespace vboard::adb {

// Runs in the stream's own process, inside the board's view; `stream` is the
// socket whose other end is the adb stream. Returns when the command has
// ended and its output has been sent (v2: followed by its exit status), or
// when the stream was closed; either way nothing the command started is left
// running (SIGTERM, then SIGKILL a second later).
void serveShell(int stream, const ShellRequest& request);

}  // namespace vboard::adb
