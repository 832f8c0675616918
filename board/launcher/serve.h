// `vboard serve DIR [--listen ADDR:PORT] [--adb-keys FILE]`: the board as a
// device the host's adb client connects to over TCP (`adb connect`), as to
// a network-attached board. The server runs inside the board, as a command
// of `vboard run` does, and so does every service it starts: shells are
// board processes, and files pushed and pulled are the board's.
//
// It listens on 127.0.0.1 at a free port unless told otherwise, prints the
// serial `adb connect` takes (ADDR:PORT) as its first line and serves until
// SIGINT or SIGTERM, after which nothing of it is left. Each host connection
// is served by a process of its own, so one that breaks the protocol is
// dropped while the others go on.
#pragma once

#include "layout.h"

#include <string>

namespace vboard {

struct ServeRequest {
  std::string listen = "127.0.0.1:0";
  std::string keysFile;  // "" lets any host connect (loopback only)
};

// Returns 0 after a stop by signal. Throws Error when the address cannot be
// listened on, the board does not exist, the keys cannot be read, or a
// non-loopback address is asked for without keys.
int serveBoard(const BoardDir& board, const ServeRequest& request);

}  // namespace vboard
