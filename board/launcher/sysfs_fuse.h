// The board's /sys served by a FUSE file system of the board's own, so that
// its cpufreq, devfreq and thermal nodes behave as the kernel's do (see
// kernel_nodes.h); every other file and link passes through unchanged.
#pragma once

#include <string>

namespace vboard {

// Mounts the server over root/sys and starts it in a child process, which
// lives as long as the board's PID namespace. Accepted writes are appended
// as lines "PATH VALUE" to root/vboard/sysfs-writes.
void serveSysfs(const std::string& root);

}  // namespace vboard
