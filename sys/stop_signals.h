// Ctrl-C, SIGTERM, a hang-up (a dropped adb shell) and SIGQUIT for a
// command that runs many shell lines and must undo what it changed before
// it ends (the information dump).
#pragma once

// Records SIGINT, SIGTERM, SIGHUP and SIGQUIT instead of dying of them, from
// now on.
void catch_stop_signals();

// The stop signal received so far (a line running then is ended at once),
// or the one that ended the shell line whose status (as system() returns
// it) is given; 0 when none.
int stop_signal(int shellStatus);

// Ends the process by `sig`, as it would have ended without the handler.
[[noreturn]] void end_by_signal(int sig);
