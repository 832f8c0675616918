#include "run.h"

#include "../devices/devices.h"
#include "environment.h"
#include "error.h"
#include "fsutil.h"
#include "view.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vboard {

namespace {

// Status of the launcher's own failures, as distinct from the command's.
constexpr int kLaunchFailed = 125;

const int kForwardedSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};

volatile sig_atomic_t forwardTo = 0;  // process that receives forwarded signals

void forward(int sig) {
  if (forwardTo > 0) kill(forwardTo, sig);
}

void forwardSignals(void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kForwardedSignals) sigaction(sig, &sa, nullptr);
}

// A signal that ends a command (a Ctrl-C, `timeout`) ends the board too: the
// command has this long to end by itself (to restore what it changed) before
// init ends the board, whatever the command does with the signal.
const int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr unsigned kGraceSeconds = 1;

volatile sig_atomic_t endingSignal = 0;

bool endsCommands(int sig) {
  for (int ending : kEndingSignals)
    if (sig == ending) return true;
  return false;
}

// When init exits, the kernel kills every process of the board's PID
// namespace, and the board's mounts go with them.
void endBoard(int) {
  if (endingSignal != 0) _exit(128 + endingSignal);
}

void forwardThenEnd(int sig) {
  forward(sig);
  if (!endsCommands(sig) || endingSignal != 0) return;
  endingSignal = sig;
  alarm(kGraceSeconds);
}

int statusOf(int wstatus) {
  return WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus);
}

// PID 1 of the board: builds the view, runs `inBoard` in a child, reaps
// orphans and exits with the child's status.
[[noreturn]] void boardInit(const BoardDir& board, const std::function<void()>& inBoard) {
  // Should the launcher be killed outright, the board goes with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    enterView(board);
  } catch (const Error& e) {
    std::fprintf(stderr, "vboard: %s\n", e.what());
    _exit(kLaunchFailed);
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("vboard: fork");
    _exit(kLaunchFailed);
  }
  if (child == 0) {
    inBoard();
    _exit(0);
  }
  forwardTo = child;
  signal(SIGALRM, endBoard);
  forwardSignals(forwardThenEnd);
  for (;;) {
    int wstatus = 0;
    const pid_t pid = waitpid(-1, &wstatus, 0);
    if (pid == child) _exit(statusOf(wstatus));
    if (pid < 0 && errno != EINTR) _exit(kLaunchFailed);
  }
}

// Once every process of the run has ended, the display device's files they
// held are released (their planes taken off the screen) before `run`
// returns, as a kernel does when the last holder of a file goes, instead of
// at the device's next request.
void releaseDisplayFiles(int rootFd) {
  if (rootFd >= 0 && fchdir(rootFd) == 0 && chroot(".") == 0) velnor_release_ended_files();
}

}  // namespace

int runOnBoard(const BoardDir& board, char** command) {
  return runInBoard(board, [command] { execOnBoard(command); });
}

int runInBoard(const BoardDir& board, const std::function<void()>& inBoard) {
  if (!present(board.root())) throw Error(board.dir + " is not a board");
  const int rootFd = open(board.root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0) throw sysError("unshare (vboard run needs root)");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    throw sysError("make mounts private");
  std::fflush(nullptr);
  const pid_t init = fork();
  if (init < 0) throw sysError("fork");
  if (init == 0) boardInit(board, inBoard);
  forwardTo = init;
  forwardSignals(forward);
  int wstatus = 0;
  while (waitpid(init, &wstatus, 0) < 0)
    if (errno != EINTR) throw sysError("waitpid");
  releaseDisplayFiles(rootFd);
  return statusOf(wstatus);
}

}  // namespace vboard
