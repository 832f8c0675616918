#include "process_tree.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace vboard {

namespace {

// Parent of each process in this /proc.
std::multimap<pid_t, pid_t> childrenByParent() {
  std::multimap<pid_t, pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char path[64], stat[512];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "re");
    if (!f) continue;
    const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    stat[n] = '\0';
    // "PID (COMM) STATE PPID ...": the name may hold spaces and parentheses.
    const char* close = std::strrchr(stat, ')');
    int ppid = 0;
    if (close && std::sscanf(close + 1, " %*c %d", &ppid) == 1)
      children.emplace(static_cast<pid_t>(ppid), static_cast<pid_t>(pid));
  }
  closedir(proc);
  return children;
}

void signalAll(const std::vector<pid_t>& pids, int sig) {
  for (pid_t pid : pids) kill(pid, sig);
}

// Reaps what has ended; false once no child is left.
bool childrenLeft() {
  for (;;) {
    const pid_t pid = waitpid(-1, nullptr, WNOHANG);
    if (pid > 0) continue;
    if (pid < 0 && errno == EINTR) continue;
    return pid == 0;
  }
}

void pause10ms() {
  const timespec ten{0, 10 * 1000 * 1000};
  nanosleep(&ten, nullptr);
}

}  // namespace

void adoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<pid_t> descendants(pid_t ancestor) {
  const std::multimap<pid_t, pid_t> children = childrenByParent();
  std::vector<pid_t> found{ancestor};
  for (size_t i = 0; i < found.size(); ++i) {
    auto range = children.equal_range(found[i]);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
  }
  found.erase(found.begin());
  return found;
}

void endDescendants(int graceMs) {
  if (!childrenLeft()) return;
  signalAll(descendants(getpid()), SIGTERM);
  for (int waited = 0; waited < graceMs; waited += 10) {
    if (!childrenLeft()) return;
    pause10ms();
  }
  // Orphans come back to this process as their parents die, so the loop
  // ends when every descendant is gone.
  while (childrenLeft()) {
    signalAll(descendants(getpid()), SIGKILL);
    pause10ms();
  }
}

}  // namespace vboard
