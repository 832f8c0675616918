#include "sys/stop_signals.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM};

volatile sig_atomic_t received = 0;

void record(int sig) { received = sig; }

bool is_stop_signal(int sig) {
  for (int stop : kStopSignals)
    if (sig == stop) return true;
  return false;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = record;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) sigaction(sig, &sa, nullptr);
}

int stop_signal(int shellStatus) {
  if (received != 0) return received;
  if (shellStatus == -1) return 0;
  if (WIFSIGNALED(shellStatus) && is_stop_signal(WTERMSIG(shellStatus))) return WTERMSIG(shellStatus);
  if (WIFEXITED(shellStatus) && WEXITSTATUS(shellStatus) > 128 && is_stop_signal(WEXITSTATUS(shellStatus) - 128))
    return WEXITSTATUS(shellStatus) - 128;
  return 0;
}

void end_by_signal(int sig) {
  std::fflush(nullptr);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);
}
