/*
 * Runs programs for the end-to-end tests and drives a board directory through the vboard launcher.
 * spawn starts a child with its standard output and error on pipes, readOnce polls both into a
 * Result, and drain repeats until both close. statusOf then reaps the child, mapping a signal to
 * 128 plus its number. Board creates a temporary directory with the launcher's "new", runs
 * commands inside with "run dir --", and maps in-board paths under dir/root. Started keeps a child
 * running and reads its output piecemeal until stop. runOnTerminal gives the child a
 * pseudo-terminal as its controlling terminal and standard error.
 */
#include "harness/board.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vb {

namespace {

// ZYM_BUILD_DIR is a string-literal macro joined at compile time.
const std::string kLauncher = ZYM_BUILD_DIR "/vboard";

// Exception text: the command's words, its status and its standard error.
std::string describe(const std::vector<std::string>& argv, const Result& r) {
  std::string text;
  for (const std::string& a : argv) text += a + " ";
  return text + "failed (" + std::to_string(r.status) + "): " + r.err;
}

// Waits up to timeoutMs (-1: for ever) for output on the two pipes and
// appends what is there to out and err; a pipe that ends is closed and its
// descriptor set to -1. Returns the number of pipes still open.
int readOnce(int* outFd, int* errFd, Result& r, int timeoutMs) {
  int* fdsIn[2] = {outFd, errFd};
  pollfd fds[2] = {{*outFd, POLLIN, 0}, {*errFd, POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  // After EINTR the revents are zero, so nothing is read and the caller simply polls again.
  if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
  for (int i = 0; i < 2; ++i) {
    // A pipe already closed has descriptor -1, which poll ignores. POLLHUP leads to a read
    // returning 0, which closes the pipe.
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[65536];
    const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
    if (n > 0) {
      sinks[i]->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fds[i].fd);
      *fdsIn[i] = -1;
    }
  }
  return (*outFd >= 0) + (*errFd >= 0);
}

// Reads both pipes until both are closed, so that neither writer blocks.
void drain(int* outFd, int* errFd, Result& r) {
  // A timeout of -1 blocks until either pipe has data or ends. Reading both pipes keeps one full
  // pipe from stalling the child while the other is awaited.
  while ((*outFd >= 0 || *errFd >= 0) && readOnce(outFd, errFd, r, -1) > 0) {
  }
}

std::vector<char*> cArgs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // execv takes char*; the pointers stay valid only while the caller's argv strings live.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

int statusOf(pid_t pid) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // For example, death by SIGTERM (15) gives 143, and a failed execv gives 127 through _exit.
  return WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus);
}

// Starts a program with standard input from /dev/null and its output into
// two pipes (read ends returned).
int spawn(const std::vector<std::string>& argv, int* outFd, int* errFd) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // The argument array is built before fork so the child does no allocation.
  std::vector<char*> args = cArgs(argv);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execv(args[0], args.data());
    // execv does not search PATH, so argv[0] must be a path.
    _exit(127);
  }
  // The parent closes its write ends so that reads see end of file once the child's side closes.
  close(out[1]);
  close(err[1]);
  *outFd = out[0];
  *errFd = err[0];
  return pid;
}

// How often `line` is a whole line of `text`.
int countLines(const std::string& text, const std::string& line) {
  int count = 0;
  const std::string whole = line + "\n";
  // Only matches at the start of text or after a line feed count. In "a\nba\na\n", "a" counts at 0
  // and 5 but not at 3, giving 2.
  for (size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + 1))
    if (at == 0 || text[at - 1] == '\n') ++count;
  return count;
}

}  // namespace

Result runProgram(const std::vector<std::string>& argv) {
  int out, err;
  const int pid = spawn(argv, &out, &err);
  Result r{0, "", ""};
  drain(&out, &err, r);
  r.status = statusOf(pid);
  return r;
}

Started::~Started() {
  if (pid_ > 0) stop();
}

// Reads in 100 ms slices so the deadline is checked between them. Returns false at the deadline,
// or once standard output or both pipes have closed.
bool Started::waitForLine(const std::string& line, int seconds, int times) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (countLines(result_.out, line) < times) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (out_ < 0 || readOnce(&out_, &err_, result_, 100) == 0) return false;
  }
  return true;
}

std::string Started::firstLine(int seconds) {
  // Up to seconds times 10 slices of 100 ms; returns the text before the first line feed, or "" if
  // none arrives.
  for (int waited = 0; waited < seconds * 10; ++waited) {
    const size_t end = result_.out.find('\n');
    if (end != std::string::npos) return result_.out.substr(0, end);
    if (out_ < 0 || readOnce(&out_, &err_, result_, 100) == 0) return "";
  }
  return "";
}

Result Started::stop() {
  // A second stop returns the saved result without signalling again.
  if (pid_ <= 0) return result_;
  kill(pid_, SIGTERM);
  drain(&out_, &err_, result_);
  result_.status = statusOf(pid_);
  // Marks the child as reaped so the destructor does not stop it again.
  pid_ = -1;
  return result_;
}

std::unique_ptr<Started> startProgram(const std::vector<std::string>& argv) {
  int out, err;
  const int pid = spawn(argv, &out, &err);
  return std::make_unique<Started>(pid, out, err);
}

Result runOnTerminal(const std::function<void()>& child) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // O_NOCTTY keeps the test process from taking the terminal as its own.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
  const std::string terminal = ptsname(master);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A new session whose controlling terminal is the new one: its first
    // process group, this one, is the terminal's foreground job.
    setsid();
    const int tty = open(terminal.c_str(), O_RDWR);
    // Opening alone does not set the controlling terminal here, so the ioctl makes it one
    // explicitly.
    ioctl(tty, TIOCSCTTY, 0);
    termios raw;
    tcgetattr(tty, &raw);
    // Raw mode passes output through unchanged, with no line-feed translation.
    cfmakeraw(&raw);
    tcsetattr(tty, TCSANOW, &raw);
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out[1], 1);
    // Standard error goes to the terminal; the master end is drained as the second sink, so
    // terminal output lands in r.err.
    dup2(tty, 2);
    child();
    // _exit skips stdio flushing, so buffered output is flushed first.
    std::fflush(nullptr);
    _exit(0);
  }
  close(out[1]);
  Result r{0, "", ""};
  int outFd = out[0], terminalFd = master;
  drain(&outFd, &terminalFd, r);  // the terminal reads as closed once every process left it
  r.status = statusOf(pid);
  return r;
}

Result runOnTerminal(const std::vector<std::string>& argv) {
  std::vector<char*> args = cArgs(argv);
  return runOnTerminal([&args] {
    execv(args[0], args.data());
    _exit(127);
  });
}

Board::Board(const std::string& chip, const std::vector<std::string>& newOptions) {
  const char* base = std::getenv("TMPDIR");
  // TMPDIR is used only when set and non-empty.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vboard.XXXXXX";
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
  tempDir_ = pattern;
  dir_ = tempDir_ + "/board";
  std::vector<std::string> argv = {kLauncher, "new", dir_, "--chip", chip};
  argv.insert(argv.end(), newOptions.begin(), newOptions.end());
  const Result r = runProgram(argv);
  if (r.status != 0) {
    // A throwing constructor runs no destructor, so the directory is removed here.
    std::filesystem::remove_all(tempDir_);
    throw std::runtime_error(describe(argv, r));
  }
}

Board::~Board() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(tempDir_, ignored);
}

std::vector<std::string> Board::onBoard(const std::vector<std::string>& argv) const {
  std::vector<std::string> full = {kLauncher, "run", dir_, "--"};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

Result Board::run(const std::vector<std::string>& argv) const { return runProgram(onBoard(argv)); }

Result Board::runOnTerminal(const std::vector<std::string>& argv) const { return vb::runOnTerminal(onBoard(argv)); }

pid_t Board::startDetached(const std::vector<std::string>& argv) const {
  std::vector<std::string> full = onBoard(argv);
  std::vector<char*> args = cArgs(full);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    // All three standard descriptors point to /dev/null. The child is not reaped here; the caller
    // gets its pid.
    for (int fd = 0; fd < 3; ++fd) dup2(devnull, fd);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

std::unique_ptr<Started> Board::start(const std::vector<std::string>& argv) const {
  int out, err;
  const int pid = spawn(onBoard(argv), &out, &err);
  return std::make_unique<Started>(pid, out, err);
}

std::string Board::installProbe(const std::string& name) const {
  // Copies a built probe into the board's /data/local/tmp and returns its in-board path.
  const std::string inside = "/data/local/tmp/" + name;
  std::filesystem::copy_file(ZYM_BUILD_DIR "/probes/" + name, host(inside),
                             std::filesystem::copy_options::overwrite_existing);
  return inside;
}

Result Board::zym(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"zy-m"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv);
}

// "/d/x" maps to dir_ + "/root/d/x".
std::string Board::host(const std::string& inside) const { return dir_ + "/root" + inside; }

std::string Board::read(const std::string& inside) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(host(inside), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Board::exists(const std::string& inside) const {
  struct stat st;
  // lstat counts a dangling symbolic link as existing.
  return lstat(host(inside).c_str(), &st) == 0;
}

void Board::write(const std::string& inside, const std::string& text) const {
  const std::filesystem::path path = host(inside);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Checking the flush is what catches a failed write.
  if (!out.flush()) throw std::runtime_error("cannot write " + inside);
}

void Board::fault(const std::string& kind, const std::string& what) const {
  const std::vector<std::string> argv = {kLauncher, "fault", dir_, kind, what};
  const Result r = runProgram(argv);
  if (r.status != 0) throw std::runtime_error(describe(argv, r));
}

}  // namespace vb
