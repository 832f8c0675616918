#include "common/restore_on_stop.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/shell.h"

const int kStopSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

namespace {

// A node path and its value fit these, as the tool's node paths and
// governor, policy and frequency values do; a longer one is not kept (a
// value cut short could not be written back).
constexpr size_t kPathSize = 128;
constexpr size_t kValueSize = 128;
constexpr int kMostKept = 32;

struct Kept {
  char path[kPathSize];
  char value[kValueSize];
};

// Written by the run, read by the signal handler: an entry is complete
// before the count takes it in.
Kept kept[kMostKept];
volatile sig_atomic_t keptCount = 0;
volatile sig_atomic_t inForce = 0;
const char* stopCommand = "";
const char* stopWhat = "";
struct sigaction before[4];

bool is_stop_signal(int sig) {
  for (int stop : kStopSignals)
    if (sig == stop) return true;
  return false;
}

// The value in force of the node's text: its first line, or the bracketed
// choice of a list.
bool value_in_force(char* text) {
  char* open = std::strchr(text, '[');
  char* close = open != nullptr ? std::strchr(open, ']') : nullptr;
  if (close != nullptr) {
    *close = '\0';
    std::memmove(text, open + 1, static_cast<size_t>(close - open));
  } else {
    text[std::strcspn(text, "\n")] = '\0';
  }
  return text[0] != '\0';
}

bool read_value(const char* path, char* value) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n;
  do {
    n = read(fd, value, kValueSize);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n <= 0) return false;
  if (static_cast<size_t>(n) == kValueSize) {
    std::printf("ERROR: %s holds more than %zu characters: not given back if the run is stopped\n", path,
                kValueSize - 1);
    return false;
  }
  value[n] = '\0';
  return value_in_force(value);
}

// What follows runs in the signal handler: only async-signal-safe calls.

void write_back(const Kept& node) {
  const int fd = open(node.path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)!write(fd, node.value, std::strlen(node.value));
  close(fd);
}

void append(char* line, size_t size, size_t* used, const char* text) {
  for (; *text != '\0' && *used + 1 < size; ++text) line[(*used)++] = *text;
}

void restore_and_end(int sig) {
  // A shell line still running (the scan's writes are lines) must not
  // write after the values are given back.
  end_shell_line();
  for (int i = keptCount; i-- > 0;) write_back(kept[i]);
  char number[12];
  int digits = 0;
  for (int n = sig; n > 0 || digits == 0; n /= 10) number[digits++] = static_cast<char>('0' + n % 10);
  char line[256];
  size_t used = 0;
  append(line, sizeof line, &used, "\n");
  append(line, sizeof line, &used, stopCommand);
  append(line, sizeof line, &used, " stopped by signal ");
  while (digits > 0) line[used++] = number[--digits];
  append(line, sizeof line, &used, ", ");
  append(line, sizeof line, &used, stopWhat);
  append(line, sizeof line, &used, " restored\n");
  (void)!write(STDOUT_FILENO, line, used);
  // Ends by the signal, as without the handler.
  signal(sig, SIG_DFL);
  raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + sig);
}

}  // namespace

int shell_stop_signal(int shellStatus) {
  if (shellStatus == -1) return 0;
  if (WIFSIGNALED(shellStatus) && is_stop_signal(WTERMSIG(shellStatus))) return WTERMSIG(shellStatus);
  if (WIFEXITED(shellStatus) && WEXITSTATUS(shellStatus) > 128 && is_stop_signal(WEXITSTATUS(shellStatus) - 128))
    return WEXITSTATUS(shellStatus) - 128;
  return 0;
}

void restore_on_stop(const char* command, const char* what) {
  if (inForce) return;
  stopCommand = command;
  stopWhat = what;
  keptCount = 0;
  struct sigaction sa {};
  sa.sa_handler = restore_and_end;
  sigemptyset(&sa.sa_mask);
  for (int sig : kStopSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = SA_RESTART;
  for (int i = 0; i < 4; ++i) {
    sigaction(kStopSignals[i], nullptr, &before[i]);
    if (before[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &sa, nullptr);
  }
  inForce = 1;
}

void keep_node(const char* path) {
  if (!inForce) return;
  for (int i = 0; i < keptCount; ++i)
    if (std::strcmp(kept[i].path, path) == 0) return;
  if (keptCount == kMostKept || std::strlen(path) >= kPathSize) {
    std::printf("ERROR: %s not kept: not given back if the run is stopped\n", path);
    return;
  }
  Kept& node = kept[keptCount];
  if (!read_value(path, node.value)) return;  // nothing to give back: writing it fails alike
  std::strcpy(node.path, path);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  keptCount = keptCount + 1;
}

void end_restore_on_stop() {
  if (!inForce) return;
  for (int i = 0; i < 4; ++i) sigaction(kStopSignals[i], &before[i], nullptr);
  inForce = 0;
  keptCount = 0;
}
