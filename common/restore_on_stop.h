// Board state a command changes for the length of its run (governors,
// thermal control), given back when a stop signal ends the run before the
// command could give it back itself.
#pragma once

// The signals that stop a run: a Ctrl-C, SIGTERM, a hang-up (a dropped
// adb shell) and SIGQUIT.
extern const int kStopSignals[4];

// The stop signal a shell line ended by, or exited with 128 + it (as a
// shell reports a command the signal ended), given its status as system()
// returns it; 0 for any other status.
int shell_stop_signal(int shellStatus);

// From now on, each kernel node written through echoToNode, or named to
// keep_node, has the value it held before the run's first write to it
// kept. A stop signal then writes the kept values back, the last changed
// first, prints "\n<command> stopped by signal N, <what> restored\n" and
// ends the process by the signal. A stop signal the process ignored when
// it started stays ignored.
void restore_on_stop(const char* command, const char* what);

// Keeps the value the node at `path` holds now, while restore_on_stop is
// in force; only the first call for a path counts. A node that lists its
// choices keeps the one in force (the bracketed word of
// "[coarse_demand] always_on").
void keep_node(const char* path);

// The run has given back what it changed: nothing is kept any more and the
// stop signals act as before restore_on_stop.
void end_restore_on_stop();
