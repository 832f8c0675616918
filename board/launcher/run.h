// `vboard run`: runs a command on the board.
//
// The launcher unshares a mount and a PID namespace and forks the board's
// init (PID 1 of the new namespace), which builds the view (view.h), starts
// the command and waits for it. When the command ends, init exits with its
// status and the kernel kills whatever the command left running, so nothing
// of the board outlives the run. Termination signals sent to the launcher
// are passed on to the command; one that ends commands (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) ends the board a second later if the command has not
// ended by then, with 128 + that signal as the status.
#pragma once

#include "layout.h"

#include <functional>

namespace vboard {

// Returns the command's exit status, or 128 + the signal that ended it.
int runOnBoard(const BoardDir& board, char** command);

// The same for a function of the launcher's own (a server of the board): it
// runs in the board's view in place of a command, and the board lives while
// it does. Its process exits with status 0 when it returns.
int runInBoard(const BoardDir& board, const std::function<void()>& inBoard);

}  // namespace vboard
