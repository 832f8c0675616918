/*
 * Detaches a server process from commands: its own process group, and command-ending signals
 * ignored.
 */
#include "server_process.h"

#include <csignal>
#include <unistd.h>

namespace vboard {

namespace {

const int kCommandEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE};

}  // namespace

void detachServer() {
  setpgid(0, 0);
  for (int sig : kCommandEndingSignals) signal(sig, SIG_IGN);
}

}  // namespace vboard
