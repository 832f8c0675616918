#include "common/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "common/fixed_format.h"

namespace {

// The mode every working directory is created with: the number 777 in
// decimal, which is octal 01411 (sticky, owner read, search for the rest).
constexpr unsigned kWorkDirMode = 777;

// The shell running the current line, 0 between lines.
volatile sig_atomic_t lineShell = 0;

// Runs the line as system() does: "/bin/sh -c LINE", SIGCHLD held, and
// SIGINT and SIGQUIT, which would end the tool, ignored in the tool while
// the line runs (from a terminal they reach the line). A tool that catches
// them to give back what it changed keeps catching them. Returns the
// shell's status as system() does.
int run_line(const char* line) {
  struct sigaction ignore {}, oldInt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, nullptr, &oldInt);
  sigaction(SIGQUIT, nullptr, &oldQuit);
  if (oldInt.sa_handler == SIG_DFL) sigaction(SIGINT, &ignore, nullptr);
  if (oldQuit.sa_handler == SIG_DFL) sigaction(SIGQUIT, &ignore, nullptr);
  sigset_t child, oldMask;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child, &oldMask);

  // The line gets the signal mask and the dispositions the tool had.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &oldMask);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line), nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ) == 0) {
    lineShell = pid;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    lineShell = 0;
  }
  posix_spawnattr_destroy(&attr);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  return status;
}

}  // namespace

int do_system(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int status = vdo_system(format, args);
  va_end(args);
  return status;
}

int vdo_system(const char* format, va_list args) {
  char line[kShellLineSize];
  if (!fixed_vformat(line, sizeof line, "shell line", format, args)) return -1;
  std::fflush(stdout);
  return run_line(line);
}

int do_mkdir(const char* format, ...) {
  char path[kShellLineSize];
  va_list args;
  va_start(args, format);
  bool fits = fixed_vformat(path, sizeof path, "path", format, args);
  va_end(args);
  if (!fits) return -1;
  return mkdir(path, kWorkDirMode);
}

std::string shell_word(const char* name) {
  static const char kLiteral[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.,:+@%/";
  if (name[0] != '\0' && name[std::strspn(name, kLiteral)] == '\0') return name;
  std::string word = "'";
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '\'')
      word += "'\\''";
    else
      word += *c;
  }
  return word + "'";
}

FILE* do_popen(const char* command, const char* mode) {
  std::fflush(stdout);
  return popen(command, mode);
}

void end_shell_line() {
  const pid_t shell = lineShell;
  if (shell > 0) kill(shell, SIGKILL);
}
