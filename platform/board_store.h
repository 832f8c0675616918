// Where the host stand-ins keep what a board's platform keeps: inside a
// virtual board these paths exist and are shared with the board's own
// getprop, setprop and logcat tools; on a bare host they do not.
#pragma once

namespace board_store {

inline constexpr const char* kPropertyDir = "/vboard/props";
inline constexpr const char* kLogFile = "/vboard/log";

// True when the process runs inside a virtual board.
bool present();

}  // namespace board_store
