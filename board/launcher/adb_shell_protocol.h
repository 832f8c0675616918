// What the host asks of a shell stream, and the framing of shell protocol v2
// inside the stream: packets of a one-byte id, a little-endian 32-bit length
// and the data, so that standard output and error travel apart and the exit
// status comes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "adb_packet.h"

struct winsize;

namespace vboard::adb {

// "shell,v2,TERM=xterm,raw:CMD", "shell,v2,pty:", "shell:CMD", "exec:CMD".
struct ShellRequest {
  bool v2 = false;            // framed streams and an exit status
  bool pty = false;           // on a pseudo-terminal
  bool stderrToNull = false;  // exec: standard output only, unchanged
  std::string term;           // TERM of the host's terminal ("" when none)
  std::string command;        // "" for an interactive shell
};

// False when the service is not a shell service. A shell naming neither
// raw nor pty runs raw when it has a command (`adb logcat` asks so) and on a
// terminal when it has none.
bool parseShellService(const std::string& service, ShellRequest& out);

enum ShellId : uint8_t {
  kShellStdin = 0,
  kShellStdout = 1,
  kShellStderr = 2,
  kShellExit = 3,
  kShellCloseStdin = 4,
  kShellWindowSize = 5,
};

// Largest v2 packet the board takes from the host (the host sends at most
// one adb payload's worth at a time).
constexpr uint32_t kMaxShellPacket = 1u << 20;

std::string shellPacket(uint8_t id, const char* data, size_t size);

class ShellPacketReader {
 public:
  enum class Result { kPacket, kNeedMore, kBad };
  void feed(const char* data, size_t size) { bytes_.feed(data, size); }
  // kBad: a packet longer than kMaxShellPacket.
  Result next(uint8_t& id, std::string& data);

 private:
  ByteQueue bytes_;
};

// The window-size packet's text "ROWSxCOLS,XPIXELSxYPIXELS".
bool parseWindowSize(const std::string& text, winsize& out);

}  // namespace vboard::adb
