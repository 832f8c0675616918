// `vboard serve` itself: what it refuses, several boards at once, a clean
// stop, a client killed in the middle of a command, and connections that
// break the protocol while another goes on being served.
#include "adb/adb_host.h"
#include "board/launcher/adb_packet.h"
#include "board/launcher/adb_shell_protocol.h"
#include "board/launcher/adb_sync_protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <thread>

namespace {

namespace adb = vboard::adb;
using vb::AdbHost;
using vb::Board;
using vb::Result;
using vb::Served;

const std::string kLauncher = ZYM_BUILD_DIR "/vboard";

// Lines of text (a refusal is one line).
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(VboardServe, RefusesWithOneLine) {
  Board board("vn4810");
  // A loopback socket bound to port 0 and listening keeps that port taken, so the first case's
  // --listen fails with Address already in use. The socket stays open until every case has run.
  const int busy = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(busy, 1), 0);
  getsockname(busy, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string inUse = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  const std::string empty = board.dir() + "/../empty", notKey = board.dir() + "/../not-a-key";
  // The file holds only a comment and a blank line, so it has no key.
  std::ofstream(empty) << "# no key yet\n\n";
  std::ofstream(notKey) << "\nQUFBQQ== user@host\n";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{board.dir(), "--listen", inUse}, "vboard: " + inUse + ": Address already in use\n"},
      {{board.dir() + "/none"}, "vboard: " + board.dir() + "/none is not a board\n"},
      {{board.dir(), "--listen", "0.0.0.0:0"},
       "vboard: --listen 0.0.0.0:0: only loopback without --adb-keys (any host could connect)\n"},
      {{board.dir(), "--listen", "localhost"}, "vboard: --listen localhost: not an IPv4 ADDR:PORT\n"},
      {{board.dir(), "--adb-keys", board.dir() + "/none"}, "vboard: cannot read the keys file " + board.dir() + "/none\n"},
      {{board.dir(), "--adb-keys", empty}, "vboard: " + empty + " holds no key\n"},
      {{board.dir(), "--adb-keys", notKey}, "vboard: " + notKey + ":2: not an adb public key\n"},
  };
  // Each refusal must exit 1, print nothing on standard output and print exactly the expected line
  // on standard error.
  for (const Case& c : cases) {
    std::vector<std::string> argv = {kLauncher, "serve"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Result r = vb::runProgram(argv);
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.says);
    EXPECT_EQ(lines(r.err), 1);
  }
  close(busy);
}

// Processes whose command line names `text` (the board's directory).
int processesNaming(const std::string& text) {
  int found = 0;
  DIR* proc = opendir("/proc");
  while (dirent* e = readdir(proc)) {
    // A process may end while it is read: what could be read counts.
    std::string cmdline;
    if (FILE* in = std::fopen((std::string("/proc/") + e->d_name + "/cmdline").c_str(), "re")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) cmdline.append(buffer, n);
      std::fclose(in);
    }
    // atoi skips entries such as self and keeps this test's own process out of the count.
    // Arguments in cmdline are NUL separated, so a text holding a NUL matches two adjacent
    // arguments.
    if (std::atoi(e->d_name) > 0 && std::atoi(e->d_name) != getpid() && cmdline.find(text) != std::string::npos) ++found;
  }
  closedir(proc);
  return found;
}

int connectTo(const std::string& serial) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  const size_t colon = serial.rfind(':');
  inet_pton(AF_INET, serial.substr(0, colon).c_str(), &address.sin_addr);
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(serial.substr(colon + 1))));
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Waits up to `seconds` for `done`.
template <typename F>
bool eventually(F done, int seconds = 10) {
  // Checks twenty times a second. The default of 10 seconds gives 200 tries, plus one last check
  // after the final sleep.
  for (int i = 0; i < seconds * 20; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

TEST(VboardServe, StopsCleanlyOnSigterm) {
  Board board("vn4810");
  Served served(board);
  ASSERT_NE(served.serial(), "");
  const int fd = connectTo(served.serial());
  ASSERT_GE(fd, 0);  // a connection in progress does not hold it up
  // SIGTERM must make the server exit 0 with nothing on standard error, leave no process naming
  // the board directory, and stop accepting connections on its port.
  const Result r = served.stop();
  close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(processesNaming(board.dir()), 0);
  EXPECT_EQ(connectTo(served.serial()), -1);
}

TEST(VboardServe, ServesTwoBoardsAtOnce) {
  if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
  AdbHost host;
  Board first("vn4810"), second("vn4850");
  Served one(first), two(second);
  ASSERT_NE(one.serial(), two.serial());
  ASSERT_EQ(host.connect(one.serial()).status, 0);
  ASSERT_EQ(host.connect(two.serial()).status, 0);
  EXPECT_EQ(host.shell(one.serial(), "getprop ro.board.platform").out, "vn4810\n");
  EXPECT_EQ(host.shell(two.serial(), "getprop ro.board.platform").out, "vn4850\n");
}

TEST(VboardServe, AKilledClientLeavesNothingRunning) {
  if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
  AdbHost host;
  Board board("vn4810");
  Served served(board);
  ASSERT_EQ(host.connect(served.serial()).status, 0);
  // A command that ignores SIGTERM, with a child of its own in another
  // process group: both must go.
  auto client = vb::startProgram({"/usr/bin/adb", "-s", served.serial(), "shell",
                                  "trap '' TERM; (setsid sleep 4242 &); echo started; sleep 4243"});
  ASSERT_TRUE(client->waitForLine("started"));
  const auto running = [] {
    // Each literal is split after \0 so the digits are not read as an octal escape. The 10
    // characters are sleep, a NUL and four digits, which match the adjacent arguments sleep and
    // 4242 in a cmdline.
    return processesNaming(std::string("sleep\0" "4242", 10)) + processesNaming(std::string("sleep\0" "4243", 10));
  };
  ASSERT_TRUE(eventually([&] { return running() == 2; }));
  // SIGKILL gives the local adb client no chance to close the stream. The server must still end
  // the shell, which ignores SIGTERM, and also the setsid child in another process group.
  kill(client->pid(), SIGKILL);
  client->stop();
  EXPECT_TRUE(eventually([&] { return running() == 0; }));
}

// A raw client speaking adb packets by hand.
class RawClient {
 public:
  explicit RawClient(const std::string& serial) : fd_(connectTo(serial)) {}
  ~RawClient() {
    if (fd_ >= 0) close(fd_);
  }
  void send(const std::string& bytes) { ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void packet(uint32_t command, uint32_t arg0, uint32_t arg1, const std::string& payload = "") {
    send(adb::encode(command, arg0, arg1, payload.data(), payload.size(), true));
  }
  // The next packet; command 0 when the server closed the connection.
  adb::Packet next() {
    // Bytes stay in reader_ across calls, so one read may yield several packets and one packet may
    // span several reads.
    adb::Packet p;
    std::string why;
    for (;;) {
      if (reader_.next(p, why) == adb::PacketReader::Result::kPacket) return p;
      pollfd pfd{fd_, POLLIN, 0};
      char buffer[65536];
      // Waits at most 10 seconds. A timeout, a poll error or the end of the stream all give the
      // empty packet.
      if (poll(&pfd, 1, 10000) <= 0) return adb::Packet{};
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return adb::Packet{};
      reader_.feed(buffer, static_cast<size_t>(n));
    }
  }
  void handshake() {
    // CNXN carries the protocol version, the largest payload this client accepts, and the identity
    // host:: with its NUL, 7 bytes in all.
    packet(adb::kCnxn, adb::kVersion, adb::kMaxPayload, std::string("host::\0", 7));
    ASSERT_EQ(next().command, adb::kCnxn);
  }
  // Reads until the server closes the connection; false when it keeps it.
  bool closedByServer() {
    // Packets the server sends before closing are dropped. Each of the up to 100 reads waits at
    // most 10 seconds.
    for (int i = 0; i < 100; ++i)
      if (next().command == 0) return true;
    return false;
  }

 private:
  int fd_;
  adb::PacketReader reader_;
};

// An adb header is six little-endian 32-bit words. Bytes 12 to 15 hold the payload length and
// bytes 20 to 23 the magic, so a length of 100 becomes the bytes 64 00 00 00 in hex.
std::string header(uint32_t command, uint32_t length, uint32_t magic) {
  std::string h = adb::encode(command, 0, 0, "", 0, false);
  for (int i = 0; i < 4; ++i) {
    h[12 + i] = static_cast<char>(length >> (8 * i));
    h[20 + i] = static_cast<char>(magic >> (8 * i));
  }
  return h;
}

TEST(VboardServe, MalformedInputClosesOnlyItsConnection) {
  if (!vb::haveAdb()) GTEST_SKIP() << "adb is not installed";
  AdbHost host;
  Board board("vn4810");
  Served served(board);
  // A real client connects first, and the final shell checks that it is still served after every
  // bad connection.
  ASSERT_EQ(host.connect(served.serial()).status, 0);
  const std::string serial = served.serial();
  {
    SCOPED_TRACE("wrong magic");
    RawClient c(serial);
    // The magic is not the command's complement, so the header alone must be rejected.
    c.send(header(adb::kCnxn, 0, 0x12345678));
    EXPECT_TRUE(c.closedByServer());
  }
  {
    SCOPED_TRACE("a length above the announced payload");
    RawClient c(serial);
    c.handshake();
    // The magic is correct, but the length is one above the maximum announced in the handshake. No
    // payload follows, so the server must act on the header alone.
    c.send(header(adb::kWrte, adb::kMaxPayload + 1, adb::kWrte ^ 0xffffffffu));
    EXPECT_TRUE(c.closedByServer());
  }
  {
    SCOPED_TRACE("an unknown command");
    RawClient c(serial);
    c.handshake();
    c.packet(adb::command("ABCD"), 1, 0);
    EXPECT_TRUE(c.closedByServer());
  }
  {
    SCOPED_TRACE("OPEN before the handshake");
    RawClient c(serial);
    c.packet(adb::kOpen, 1, 0, std::string("shell:id\0", 9));
    EXPECT_TRUE(c.closedByServer());
  }
  {
    SCOPED_TRACE("a stream never opened; an unknown service");
    RawClient c(serial);
    c.handshake();
    // A WRTE to local id 7, which was never opened, is answered with a CLSE naming 7. An OPEN of
    // an unknown service is answered with a CLSE naming 8, and the connection stays open in
    // between.
    c.packet(adb::kWrte, 7, 99, "data");
    adb::Packet p = c.next();
    EXPECT_EQ(p.command, adb::kClse);
    EXPECT_EQ(p.arg1, 7u);
    c.packet(adb::kOpen, 8, 0, std::string("reboot:\0", 8));
    p = c.next();
    EXPECT_EQ(p.command, adb::kClse);
    EXPECT_EQ(p.arg1, 8u);
  }
  // 2u << 20 is 2097152 bytes. Each oversized path length must be answered with a FAIL reply
  // inside a WRTE.
  for (const uint32_t length : {2u << 20, 0xffffffffu}) {
    SCOPED_TRACE("a sync path of " + std::to_string(length) + " bytes");
    RawClient c(serial);
    c.handshake();
    c.packet(adb::kOpen, 5, 0, std::string("sync:\0", 6));
    const adb::Packet okay = c.next();
    ASSERT_EQ(okay.command, adb::kOkay);
    c.packet(adb::kWrte, 5, okay.arg0, adb::syncHeader(adb::kSyncRecv, length));
    adb::Packet p = c.next();
    // The server may first acknowledge the client's WRTE with OKAY, so one OKAY is skipped.
    if (p.command == adb::kOkay) p = c.next();
    EXPECT_EQ(p.command, adb::kWrte);
    EXPECT_EQ(p.payload.substr(0, 4), "FAIL");
  }
  {
    SCOPED_TRACE("a connection that stops mid-packet");
    RawClient c(serial);
    c.handshake();
    // Only 10 bytes of the 24-byte header are sent, then the destructor closes the socket in the
    // middle of the packet.
    c.send(header(adb::kWrte, 100, adb::kWrte ^ 0xffffffffu).substr(0, 10));
  }
  const Result r = host.shell(serial, "echo still serving");
  EXPECT_EQ(r.out, "still serving\n");
  EXPECT_EQ(r.status, 0);
}

// A shell's last output and exit status reach the host even when the host
// writes to the stream (its standard input closed) after the command and
// its service have ended.
TEST(VboardServe, OutputOutlivesTheEndOfTheService) {
  Board board("vn4810");
  Served served(board);
  RawClient c(served.serial());
  c.handshake();
  // Opens a shell v2 stream with local id 3. The script prints one, then waits for /data/go before
  // it prints two.
  c.packet(adb::kOpen, 3, 0, std::string("shell,v2,raw:echo one; while [ ! -e /data/go ]; do sleep 0.05; done; echo two") + '\0');
  const adb::Packet okay = c.next();
  ASSERT_EQ(okay.command, adb::kOkay);
  const adb::Packet one = c.next();  // not acknowledged yet: the board holds the rest
  ASSERT_EQ(one.command, adb::kWrte);
  EXPECT_EQ(one.payload, adb::shellPacket(adb::kShellStdout, "one\n", 4));
  board.write("/data/go", "");
  // Once no process names /data/go, the script has ended, so the client writes only after the
  // command is over.
  ASSERT_TRUE(eventually([&] { return processesNaming("/data/go") == 0; }));
  // Closing standard input after the service has ended must still be acknowledged with OKAY rather
  // than end the stream.
  c.packet(adb::kWrte, 3, okay.arg0, adb::shellPacket(adb::kShellCloseStdin, "", 0));
  EXPECT_EQ(c.next().command, adb::kOkay);
  // This OKAY acknowledges the first WRTE and releases the output the board held back.
  c.packet(adb::kOkay, 3, okay.arg0);
  std::string rest;
  // Each WRTE is acknowledged so that the next one can come. The loop ends on any other command,
  // such as CLSE, or on the empty packet.
  for (adb::Packet p = c.next(); p.command == adb::kWrte; p = c.next()) {
    rest += p.payload;
    c.packet(adb::kOkay, 3, okay.arg0);
  }
  // The rest is two on stdout, followed by an exit packet with the status byte 0.
  EXPECT_EQ(rest, adb::shellPacket(adb::kShellStdout, "two\n", 4) + adb::shellPacket(adb::kShellExit, "\0", 1));
}

}  // namespace
