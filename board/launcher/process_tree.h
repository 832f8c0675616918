// Ending what a board process started, however deep its children went.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vboard {

// Makes this process the reaper of every orphan among its descendants, so
// that nothing it starts can slip out of endDescendants' reach.
void adoptOrphans();

// The processes descended from `ancestor` (read from /proc).
std::vector<pid_t> descendants(pid_t ancestor);

// Ends every descendant of this process: SIGTERM, then SIGKILL to what is
// left after `graceMs` milliseconds; reaps them all. Returns at once when
// there is none.
void endDescendants(int graceMs);

}  // namespace vboard
