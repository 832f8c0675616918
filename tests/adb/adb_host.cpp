/*
 * Gives each test a private adb host. AdbHost makes a temporary directory with home and tmp, picks
 * a free loopback port, and points the process-wide ANDROID_ADB_SERVER_PORT, HOME and TMPDIR at
 * them, so every adb started afterwards talks to a server of its own. The destructor kills that
 * server, restores the values seen at construction and deletes the directory, so hosts in one
 * process must end in reverse order of creation. Served starts vboard serve and takes its first
 * output line as the serial.
 */
#include "adb/adb_host.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vb {

namespace {

const char kAdb[] = "/usr/bin/adb";

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// An empty saved value unsets the variable, so a variable that was set to the empty string comes
// back unset.
void restore(const char* name, const std::string& value) {
  if (value.empty())
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
}

}  // namespace

bool haveAdb() { return access(kAdb, X_OK) == 0; }

// Binding to port 0 lets the kernel choose a port. The socket is closed before returning so that
// the adb server can bind the same port later.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port");
  close(fd);
  return ntohs(address.sin_port);
}

AdbHost::AdbHost() {
  std::string pattern = (std::filesystem::temp_directory_path() / "adbhost.XXXXXX").string();
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  home_ = dir_ + "/home";
  tmp_ = dir_ + "/tmp";
  std::filesystem::create_directories(home_);
  std::filesystem::create_directories(tmp_);
  port_ = std::to_string(freePort());
  oldPort_ = env("ANDROID_ADB_SERVER_PORT");
  oldHome_ = env("HOME");
  oldTmp_ = env("TMPDIR");
  setenv("ANDROID_ADB_SERVER_PORT", port_.c_str(), 1);
  setenv("HOME", home_.c_str(), 1);
  setenv("TMPDIR", tmp_.c_str(), 1);
}

AdbHost::~AdbHost() {
  adb({"kill-server"});
  restore("ANDROID_ADB_SERVER_PORT", oldPort_);
  restore("HOME", oldHome_);
  restore("TMPDIR", oldTmp_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

Result AdbHost::adb(const std::vector<std::string>& args) const {
  // timeout ends any adb call after 60 seconds, so a hung client fails the test instead of
  // blocking it.
  std::vector<std::string> argv = {"/usr/bin/timeout", "60", kAdb};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv);
}

Result AdbHost::connect(const std::string& serial) const {
  // Success is judged by the "connected to" text as well as by the exit status.
  Result r = adb({"connect", serial});
  if (r.status != 0 || r.out.find("connected to") == std::string::npos) return r;
  // `connect` returns before the handshake is over.
  Result wait = adb({"-s", serial, "wait-for-device"});
  wait.out = r.out + wait.out;
  return wait;
}

Result AdbHost::shell(const std::string& serial, const std::string& command) const {
  return adb({"-s", serial, "shell", command});
}

Result AdbHost::sh(const std::string& line) const { return runProgram({"/bin/sh", "-c", line}); }

Served::Served(const Board& board, const std::vector<std::string>& options) {
  std::vector<std::string> argv = {ZYM_BUILD_DIR "/vboard", "serve", board.dir()};
  argv.insert(argv.end(), options.begin(), options.end());
  started_ = startProgram(argv);
  serial_ = started_->firstLine();
}

}  // namespace vb
