// The host side of the adb tests: Debian's real adb client with an adb
// server of the test's own (its own ANDROID_ADB_SERVER_PORT, HOME and
// TMPDIR, never the user's), and boards served by `vboard serve`.
#pragma once

#include "harness/board.h"

#include <memory>
#include <string>
#include <vector>

namespace vb {

// True when the adb client is installed (tests skip without it).
bool haveAdb();

// A free TCP port on loopback (for the test's adb server).
int freePort();

class AdbHost {
 public:
  AdbHost();   // sets the variables for every adb the test runs
  ~AdbHost();  // stops the test's adb server and removes its files
  AdbHost(const AdbHost&) = delete;
  AdbHost& operator=(const AdbHost&) = delete;

  Result adb(const std::vector<std::string>& args) const;
  // adb connect SERIAL and waits until the board is online; the connect's
  // and the wait's output on failure.
  Result connect(const std::string& serial) const;
  // adb -s SERIAL shell COMMAND, standard input from /dev/null.
  Result shell(const std::string& serial, const std::string& command) const;
  // Runs a host shell line with the test's adb variables (pipes into adb).
  Result sh(const std::string& line) const;
  const std::string& home() const { return home_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, home_, tmp_, port_;
  std::string oldPort_, oldHome_, oldTmp_;
};

// `vboard serve DIR OPTIONS...` in the background; stopped (SIGTERM) by the
// destructor.
class Served {
 public:
  explicit Served(const Board& board, const std::vector<std::string>& options = {});
  const std::string& serial() const { return serial_; }  // "" when it did not start
  Result stop() { return started_->stop(); }
  int pid() const { return started_->pid(); }

 private:
  std::unique_ptr<Started> started_;
  std::string serial_;
};

}  // namespace vb
