#include "adb_connection.h"

#include "adb_auth.h"
#include "adb_packet.h"
#include "adb_shell.h"
#include "adb_sync.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <vector>

#include "fsutil.h"

namespace vboard::adb {

namespace {

// AUTH packets' kinds (arg0).
constexpr uint32_t kAuthToken = 1, kAuthSignature = 2, kAuthPublicKey = 3;

// Descriptor of a stream's socket in its service's process.
constexpr int kServiceFd = 3;

// Streams one connection may have open at once (each is a process).
constexpr size_t kMaxStreams = 64;

// Starts the service in a process of its own and returns our end of its
// socket, or -1 when there is no such service.
int openService(const std::string& service) {
  ShellRequest shell;
  const bool isShell = parseShellService(service, shell);
  if (!isShell && service != "sync:") return -1;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  // Room for a whole WRTE each way, so that the host's next one comes while
  // the service still works on the last.
  const int room = 2 * static_cast<int>(kMaxPayload);
  for (int fd : pair) setsockopt(fd, SOL_SOCKET, SO_SNDBUFFORCE, &room, sizeof room);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGCHLD, SIG_DFL);  // services wait for their commands
    // Close-on-exec: the commands a shell runs do not get the stream.
    if (pair[1] != kServiceFd && dup3(pair[1], kServiceFd, O_CLOEXEC) != kServiceFd) _exit(1);
    close_range(kServiceFd + 1, ~0U, 0);
    if (isShell)
      serveShell(kServiceFd, shell);
    else
      serveSync(kServiceFd);
    _exit(0);
  }
  close(pair[1]);
  if (pid < 0) {
    close(pair[0]);
    return -1;
  }
  fcntl(pair[0], F_SETFL, O_NONBLOCK);
  return pair[0];
}

struct Stream {
  uint32_t remote = 0;
  int fd = -1;
  std::string toService;  // the host's data the service has not taken yet
  bool okayOwed = false;  // the host waits for our OKAY of its last WRTE
  bool wrteInFlight = false;  // we wait for the host's OKAY of our last WRTE
};

class Connection {
 public:
  Connection(int socket, const ConnectionSettings& settings) : socket_(socket), settings_(settings) {}
  ~Connection();
  void serve();

 private:
  bool readHost();  // false: the host is gone or broke the protocol
  bool handle(const Packet& p);
  bool handshake(const Packet& p);
  void open(const Packet& p);
  void fromService(uint32_t local);
  void toService(uint32_t local);
  void close(uint32_t local, bool tellHost);
  bool send(uint32_t command, uint32_t arg0, uint32_t arg1, const std::string& payload = "");
  void sendToken();

  int socket_;
  const ConnectionSettings& settings_;
  PacketReader packets_;
  bool online_ = false;
  bool checksums_ = true;  // the host is older than checksum-free framing
  uint32_t hostMaxPayload_ = 4096;
  std::string token_;
  uint32_t nextLocal_ = 1;
  std::map<uint32_t, Stream> streams_;
  std::string readBuffer_;  // what was last read from the host or a service
};

Connection::~Connection() {
  // Each service sees its socket close and ends what it runs.
  for (auto& s : streams_) ::close(s.second.fd);
}

bool Connection::send(uint32_t command, uint32_t arg0, uint32_t arg1, const std::string& payload) {
  return writeAll(socket_, encode(command, arg0, arg1, payload.data(), payload.size(), checksums_));
}

void Connection::sendToken() {
  token_ = randomToken();
  send(kAuth, kAuthToken, 0, token_);
}

bool Connection::handshake(const Packet& p) {
  if (p.command == kCnxn) {
    checksums_ = p.arg0 < kVersion;
    hostMaxPayload_ = std::min(std::max(p.arg1, 4096u), kMaxPayload);
    if (!settings_.keys) {
      online_ = true;
      return send(kCnxn, kVersion, kMaxPayload, settings_.banner);
    }
    sendToken();
    return true;
  }
  if (p.command == kAuth && settings_.keys && !token_.empty()) {
    if (p.arg0 == kAuthSignature) {
      if (settings_.keys->verify(token_, p.payload)) {
        online_ = true;
        return send(kCnxn, kVersion, kMaxPayload, settings_.banner);
      }
      sendToken();  // the host tries its next key, then offers its public key
    }
    // kAuthPublicKey: a key the board does not know stays unauthorised, as on a
    // secure build no one is there to accept it.
    return true;
  }
  std::fprintf(stderr, "vboard serve: %s before the connection was made: closed\n", commandName(p.command).c_str());
  return false;
}

void Connection::open(const Packet& p) {
  const int fd = p.arg0 == 0 || streams_.size() >= kMaxStreams ? -1 : openService(serviceName(p.payload));
  if (fd < 0) {
    send(kClse, 0, p.arg0);
    return;
  }
  const uint32_t local = nextLocal_++;
  Stream& s = streams_[local];
  s.remote = p.arg0;
  s.fd = fd;
  send(kOkay, local, s.remote);
}

bool Connection::handle(const Packet& p) {
  if (!online_) return handshake(p);
  auto it = streams_.find(p.arg1);
  const bool known = it != streams_.end() && it->second.remote == p.arg0;
  switch (p.command) {
    case kOpen:
      open(p);
      return true;
    case kWrte:
      if (!known) {  // a stream never opened, or closed meanwhile
        send(kClse, 0, p.arg0);
        return true;
      }
      if (it->second.okayOwed) {  // the host may have one write in flight
        std::fprintf(stderr, "vboard serve: WRTE before the OKAY of the last: connection closed\n");
        return false;
      }
      it->second.toService += p.payload;
      it->second.okayOwed = true;
      toService(p.arg1);
      return true;
    case kOkay:
      if (known) it->second.wrteInFlight = false;
      return true;
    case kClse:
      if (known) close(p.arg1, false);
      return true;
    case kCnxn:
    case kAuth:
      return true;
    default:
      std::fprintf(stderr, "vboard serve: unknown command %s: connection closed\n", commandName(p.command).c_str());
      return false;
  }
}

void Connection::close(uint32_t local, bool tellHost) {
  auto it = streams_.find(local);
  if (it == streams_.end()) return;
  if (tellHost) send(kClse, local, it->second.remote);
  ::close(it->second.fd);
  streams_.erase(it);
}

void Connection::toService(uint32_t local) {
  Stream& s = streams_.at(local);
  while (!s.toService.empty()) {
    const ssize_t n = write(s.fd, s.toService.data(), s.toService.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      // The service has ended: what it said is still to be read (the
      // stream closes at its end), what it was sent is dropped.
      s.toService.clear();
      break;
    }
    s.toService.erase(0, static_cast<size_t>(n));
  }
  if (s.okayOwed) {
    s.okayOwed = false;
    send(kOkay, local, s.remote);
  }
}

void Connection::fromService(uint32_t local) {
  Stream& s = streams_.at(local);
  readBuffer_.resize(hostMaxPayload_);
  const ssize_t n = read(s.fd, &readBuffer_[0], readBuffer_.size());
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    close(local, true);
    return;
  }
  s.wrteInFlight = true;
  writeAll(socket_, encode(kWrte, local, s.remote, readBuffer_.data(), static_cast<size_t>(n), checksums_));
}

bool Connection::readHost() {
  readBuffer_.resize(kMaxPayload);
  const ssize_t n = read(socket_, &readBuffer_[0], readBuffer_.size());
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  packets_.feed(readBuffer_.data(), static_cast<size_t>(n));
  Packet p;
  std::string why;
  for (;;) {
    const PacketReader::Result r = packets_.next(p, why);
    if (r == PacketReader::Result::kNeedMore) return true;
    if (r == PacketReader::Result::kBad) {
      std::fprintf(stderr, "vboard serve: %s: connection closed\n", why.c_str());
      return false;
    }
    if (!handle(p)) return false;
  }
}

void Connection::serve() {
  for (;;) {
    std::vector<pollfd> fds{{socket_, POLLIN, 0}};
    std::vector<uint32_t> ids;
    for (auto& entry : streams_) {
      const Stream& s = entry.second;
      const short events = static_cast<short>((s.wrteInFlight ? 0 : POLLIN) | (s.toService.empty() ? 0 : POLLOUT));
      // A stream waiting for the host is left out, or its hang-up would wake
      // the loop until the host answers.
      fds.push_back({events ? s.fd : -1, events, 0});
      ids.push_back(entry.first);
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents && !readHost()) return;
    for (size_t i = 0; i < ids.size(); ++i) {
      const short r = fds[i + 1].revents;
      if (r & POLLOUT && streams_.count(ids[i])) toService(ids[i]);
      if (r & (POLLIN | POLLHUP | POLLERR) && streams_.count(ids[i]) && !streams_.at(ids[i]).wrteInFlight)
        fromService(ids[i]);
    }
  }
}

}  // namespace

void serveConnection(int socket, const ConnectionSettings& settings) { Connection(socket, settings).serve(); }

}  // namespace vboard::adb
