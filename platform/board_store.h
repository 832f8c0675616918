// Where the host stand-ins keep what a board's platform keeps: inside a
// virtual board these paths exist and are shared with the board's own
// getprop, setprop and logcat tools; on a bare host they do not.
#pragma once

namespace board_store {

inline constexpr const char* kPropertyDir = "/vboard/props";
inline constexpr const char* kLogFile = "/vboard/log";
// One line per buffer-mapper call that makes a handle known to the process
// ("importBuffer", "registerBuffer"), in call order.
inline constexpr const char* kMapperFile = "/vboard/mapper";

// True when the process runs inside a virtual board.
bool present();

// Appends `line` and a line feed to a board file; nothing off a board.
void record(const char* file, const char* line);

}  // namespace board_store
