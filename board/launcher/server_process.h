// The board's own server processes (the /sys server) serve every command of
// the board for as long as the board runs.
#pragma once

namespace vboard {

// Called in a server's process right after its fork: leaves the command's
// process group and ignores the signals that end commands (a Ctrl-C sent to
// the terminal's process group, `timeout`, a script's `kill 0`), so that only
// the end of the board, when its init exits, ends the server.
void detachServer();

}  // namespace vboard
