#include "adb_shell.h"

#include "environment.h"
#include "fsutil.h"
#include "process_tree.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace vboard::adb {

namespace {

// How long what a finished or abandoned command left running has to end by
// itself, as `vboard run` gives it.
constexpr int kGraceMs = 1000;

// The command's end of things and ours.
struct Command {
  pid_t pid = -1;
  int input = -1;   // its standard input (pty: the terminal)
  int output = -1;  // its standard output (and error, when merged)
  int error = -1;   // its standard error, when apart
};

[[noreturn]] void execShell(const ShellRequest& request) {
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir("/") != 0) _exit(126);
  std::vector<std::string> extra;
  if (!request.term.empty()) extra.push_back("TERM=" + request.term);
  const char* interactive[] = {"/bin/sh", nullptr};
  const char* oneCommand[] = {"/bin/sh", "-c", request.command.c_str(), nullptr};
  execOnBoard(const_cast<char* const*>(request.command.empty() ? interactive : oneCommand), extra);
}

void pipeOrDie(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) _exit(1);
}

// Starts the command in a session of its own, on a pseudo-terminal when
// asked and one can be had, else on pipes.
Command start(const ShellRequest& request) {
  Command c;
  int master = -1, slave = -1;
  if (request.pty && openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    fcntl(master, F_SETFD, FD_CLOEXEC);
    c.pid = fork();
    if (c.pid == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
      if (slave > 2) close(slave);
      execShell(request);
    }
    close(slave);
    c.input = master;
    c.output = dup(master);
    fcntl(master, F_SETFL, O_NONBLOCK);  // for both: they share the file
    return c;
  }
  int in[2], out[2], err[2] = {-1, -1};
  pipeOrDie(in);
  pipeOrDie(out);
  if (request.v2) pipeOrDie(err);
  c.pid = fork();
  if (c.pid == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (request.v2)
      dup2(err[1], 2);
    else if (request.stderrToNull)
      dup2(open("/dev/null", O_WRONLY | O_CLOEXEC), 2);
    else
      dup2(out[1], 2);
    execShell(request);
  }
  close(in[0]);
  close(out[1]);
  c.input = in[1];
  c.output = out[0];
  if (request.v2) {
    close(err[1]);
    c.error = err[0];
  }
  fcntl(c.input, F_SETFL, O_NONBLOCK);
  return c;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

class Session {
 public:
  Session(int stream, const ShellRequest& request) : stream_(stream), request_(request) {}
  void run();

 private:
  bool fromHost();            // false: the stream is closed
  void forward(int& fd, uint8_t id);  // the command's output to the host
  void toCommand();           // pending input to the command
  void send(uint8_t id, const char* data, size_t size);
  void finish();

  int stream_;
  const ShellRequest& request_;
  Command command_;
  ShellPacketReader packets_;
  std::string pending_;  // input the command has not read yet
  bool closeInput_ = false;
  bool streamOpen_ = true;
};

void Session::send(uint8_t id, const char* data, size_t size) {
  if (!streamOpen_) return;
  const bool ok = request_.v2 ? writeAll(stream_, shellPacket(id, data, size)) : writeAll(stream_, data, size);
  if (!ok) streamOpen_ = false;
}

bool Session::fromHost() {
  char buffer[65536];
  const ssize_t n = read(stream_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  if (!request_.v2) {
    if (command_.input >= 0) pending_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  packets_.feed(buffer, static_cast<size_t>(n));
  uint8_t id;
  std::string data;
  for (;;) {
    const ShellPacketReader::Result r = packets_.next(id, data);
    if (r == ShellPacketReader::Result::kBad) return false;
    if (r == ShellPacketReader::Result::kNeedMore) return true;
    if (id == kShellStdin && command_.input >= 0) pending_ += data;
    if (id == kShellCloseStdin && !request_.pty) closeInput_ = true;
    winsize size;
    if (id == kShellWindowSize && request_.pty && parseWindowSize(data, size)) ioctl(command_.input, TIOCSWINSZ, &size);
  }
}

void Session::toCommand() {
  while (!pending_.empty() && command_.input >= 0) {
    const ssize_t n = write(command_.input, pending_.data(), pending_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {  // it closed its input: what it did not read is dropped
      pending_.clear();
      closeInput_ = !request_.pty;
      break;
    }
    pending_.erase(0, static_cast<size_t>(n));
  }
  if (pending_.empty() && closeInput_) closeFd(command_.input);
}

void Session::forward(int& fd, uint8_t id) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {  // end of output (a terminal says EIO when its last user left)
    closeFd(fd);
    return;
  }
  send(id, buffer, static_cast<size_t>(n));
}

void Session::run() {
  adoptOrphans();
  command_ = start(request_);
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, command_.pid, 0));
  for (;;) {
    pollfd fds[4] = {{stream_, static_cast<short>(pending_.empty() ? POLLIN : 0), 0},
                     {command_.input, static_cast<short>(pending_.empty() ? 0 : POLLOUT), 0},
                     {command_.output, POLLIN, 0},
                     {command_.error, POLLIN, 0}};
    // Without a pidfd, the end of the output stands for the command's end.
    pollfd end{exited, POLLIN, 0};
    std::vector<pollfd> all(fds, fds + 4);
    if (exited >= 0) all.push_back(end);
    if (poll(all.data(), all.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (all[0].revents && !fromHost()) {
      streamOpen_ = false;
      break;
    }
    if (all[0].revents || all[1].revents) toCommand();
    if (all[2].revents) forward(command_.output, kShellStdout);
    if (all[3].revents) forward(command_.error, kShellStderr);
    if (exited >= 0 ? all[4].revents != 0 : command_.output < 0 && command_.error < 0) break;
    if (!streamOpen_) break;
  }
  finish();
}

// The command ended (or the host went away): what it left running goes, its
// last output is sent, then its status.
void Session::finish() {
  int wstatus = 0;
  const bool ended = streamOpen_ && waitpid(command_.pid, &wstatus, 0) == command_.pid;
  endDescendants(kGraceMs);
  closeFd(command_.input);
  while (streamOpen_ && command_.output >= 0) forward(command_.output, kShellStdout);
  while (streamOpen_ && command_.error >= 0) forward(command_.error, kShellStderr);
  if (ended && request_.v2) {
    const char status = static_cast<char>(WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus));
    send(kShellExit, &status, 1);
  }
}

}  // namespace

void serveShell(int stream, const ShellRequest& request) { Session(stream, request).run(); }

}  // namespace vboard::adb
