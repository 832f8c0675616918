// Ctrl-C and SIGTERM for a command that runs many shell lines and must undo
// what it changed before it ends (the information dump).
#pragma once

// Records SIGINT and SIGTERM instead of dying of them, from now on.
void catch_stop_signals();

// The stop signal received so far, or the one that ended the shell line
// whose status (as system() returns it) is given; 0 when none. system()
// ignores SIGINT in the caller while the line runs, so a Ctrl-C shows only
// in the line's status: the shell died of it, or exited with 128 + it.
int stop_signal(int shellStatus);

// Ends the process by `sig`, as it would have ended without the handler.
[[noreturn]] void end_by_signal(int sig);
