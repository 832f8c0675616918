// `vboard run`: runs a command on the board.
//
// The launcher unshares a mount and a PID namespace and forks the board's
// init (PID 1 of the new namespace), which builds the view (view.h), starts
// the command and waits for it. When the command ends, init exits with its
// status and the kernel kills whatever the command left running, so nothing
// of the board outlives the run. Termination signals sent to the launcher
// are passed on to the command.
#pragma once

#include "layout.h"

namespace vboard {

// Returns the command's exit status, or 128 + the signal that ended it.
int runOnBoard(const BoardDir& board, char** command);

}  // namespace vboard
