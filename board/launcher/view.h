// The board's private view of the file system, built inside a fresh mount
// namespace by the board's init process and entered with pivot_root:
//   /                the board tree (DIR/root)
//   /usr, /etc       the host's, read-only (with its /bin, /lib... links);
//                    the host's /bin/sh target is replaced by mksh, the
//                    Android shell
//   /proc            a new proc of the board's PID namespace, with the
//                    board's own /proc/version bound over the kernel's
//   /dev/null ...    the host's devices where the board has a placeholder
//   /tmp             a private tmpfs (with the host's X11 sockets)
//   /system/bin/zy-m the zy-m binary of the tool's build (toolBuildDir());
//                    one built for another processor is started through
//                    qemu-user (foreign_tool.h)
// Read-only faults are applied last.
#pragma once

#include "layout.h"

namespace vboard {

// Must run in the new mount and PID namespaces; on return the process's
// root and working directory are the board's "/". Throws on failure.
void enterView(const BoardDir& board);

}  // namespace vboard
