// One host's connection to `vboard serve`: the handshake (with the AUTH
// exchange when the board has keys), then the streams the host opens, each
// served by a process of its own inside the board's view.
#pragma once

#include <string>

namespace vboard::adb {

class AdbKeys;

struct ConnectionSettings {
  std::string banner;             // the CNXN payload: "device::ro.product.name=...;features=..."
  const AdbKeys* keys = nullptr;  // null: any host may connect
};

// Serves the connected socket until the host goes away or breaks the
// protocol (a message on standard error says how); the streams' processes
// are then ended.
void serveConnection(int socket, const ConnectionSettings& settings);

}  // namespace vboard::adb
