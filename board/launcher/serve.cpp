/*
 * Serves the board to adb clients over TCP: serveBoard checks the address, refuses a non-loopback
 * one without keys, opens the listening socket and reads back the bound port for the serial.
 * runInBoard then runs serveInBoard in the board's view, which builds the banner from the board's
 * properties and forks one process per accepted connection to run adb::serveConnection.
 */
#include "serve.h"

#include "adb_auth.h"
#include "adb_connection.h"
#include "error.h"
#include "fsutil.h"
#include "run.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace vboard {

namespace {

const char kFeatures[] = "shell_v2,stat_v2,fixed_push_mkdir";

sockaddr_in parseAddress(const std::string& text) {
  const size_t colon = text.rfind(':');
  sockaddr_in address{};
  address.sin_family = AF_INET;
  const std::string host = colon == std::string::npos ? "" : text.substr(0, colon);
  const std::string port = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (host.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(port) > 65535 || inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
    throw Error("--listen " + text + ": not an IPv4 ADDR:PORT");
  address.sin_port = htons(static_cast<uint16_t>(std::stoul(port)));
  return address;
}

// Any address whose top byte is 127 counts as loopback.
bool loopback(const sockaddr_in& address) { return (ntohl(address.sin_addr.s_addr) >> 24) == 127; }

// The listening socket, made before the board is entered so that a port in
// use is reported at once.
int listenOn(const sockaddr_in& address, const std::string& text) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw sysError("socket");
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0) {
    // The error is built before close, so errno still tells why bind or listen failed.
    const Error e = sysError(text);
    close(fd);
    throw e;
  }
  return fd;
}

std::string property(const std::string& name) {
  try {
    // A property the board lacks leaves its banner field empty.
    return readFile("/vboard/props/" + name);
  } catch (const Error&) {
    return "";
  }
}

// The CNXN banner, from the board's own properties.
std::string banner() {
  return "device::ro.product.name=" + property("ro.product.name") + ";ro.product.model=" +
         property("ro.product.model") + ";ro.product.device=" + property("ro.product.device") +
         ";features=" + kFeatures;
}

void stop(int) { _exit(0); }

// The server, inside the board's view.
[[noreturn]] void serveInBoard(int listener, const std::string& serial, const adb::AdbKeys* keys) {
  const adb::ConnectionSettings settings{banner(), keys};
  // A write to a host that went away fails with EPIPE instead of killing the process.
  signal(SIGPIPE, SIG_IGN);
  // Connection and service processes are reaped by the kernel.
  signal(SIGCHLD, SIG_IGN);
  signal(SIGTERM, stop);
  signal(SIGINT, stop);
  // The serial is the first line of output, flushed at once since stdout may be a pipe.
  std::printf("%s\n", serial.c_str());
  std::fflush(stdout);
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      // These failures touch one connection or a passing shortage, so accepting goes on.
      if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) continue;
      std::perror("vboard serve: accept");
      _exit(1);
    }
    // If fork fails, the connection is just closed below.
    const pid_t pid = fork();
    if (pid == 0) {
      close(listener);
      const int on = 1;
      setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      adb::serveConnection(connection, settings);
      _exit(0);
    }
    // The parent drops its copy, so the connection ends when its child does.
    close(connection);
  }
}

}  // namespace

int serveBoard(const BoardDir& board, const ServeRequest& request) {
  if (!present(board.root())) throw Error(board.dir + " is not a board");
  sockaddr_in address = parseAddress(request.listen);
  std::optional<adb::AdbKeys> keys;
  if (!request.keysFile.empty())
    keys = adb::AdbKeys::load(request.keysFile);
  else if (!loopback(address))
    throw Error("--listen " + request.listen + ": only loopback without --adb-keys (any host could connect)");
  const int listener = listenOn(address, request.listen);
  socklen_t size = sizeof address;
  // With port 0 the kernel chooses the port; getsockname reads it back for the serial.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  char host[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &address.sin_addr, host, sizeof host);
  const std::string serial = std::string(host) + ":" + std::to_string(ntohs(address.sin_port));
  // keys stays alive for the whole call, since runInBoard waits for the board to end.
  const int status = runInBoard(board, [&] { serveInBoard(listener, serial, keys ? &*keys : nullptr); });
  close(listener);
  // A stop by SIGINT or SIGTERM is the server's normal end.
  return status == 128 + SIGINT || status == 128 + SIGTERM ? 0 : status;
}

}  // namespace vboard
