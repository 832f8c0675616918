// The sync service of `vboard serve` (adb push, pull, ls, stat), carried
// out inside the board's view: paths are the board's, as on a device, so a
// pull of /sys reads the board's kernel nodes and a push to a read-only
// file fails as it would there.
#pragma once

namespace vboard::adb {

// Runs in the stream's own process; returns when the host quits, closes the
// stream or sends something that is not a sync request (refused with FAIL).
void serveSync(int stream);

}  // namespace vboard::adb
