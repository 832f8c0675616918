#include "sys/stop_signals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/restore_on_stop.h"
#include "common/shell.h"

namespace {

volatile sig_atomic_t received = 0;

// The dump stops after the line it runs: that line is ended at once.
void record(int sig) {
  received = sig;
  end_shell_line();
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
  return received != 0 ? received : shell_stop_signal(shellStatus);
}

void end_by_signal(int sig) {
  std::fflush(nullptr);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);
}
