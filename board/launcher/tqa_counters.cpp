#include "tqa_counters.h"

#include "../devices/tqa_stats.h"
#include "error.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace vboard {

namespace {

struct Counters {
  unsigned long long requests = 0, bytes = 0, failAt = 0;
};

// The counters rewritten by `change` in the device's layout, under the
// engine's lock as the board's processes change them.
template <typename Change>
void rewrite(const BoardDir& board, Change change) {
  pthread_mutex_t* lock = tqa_lock_map(board.host(TQA_LOCK_FILE).c_str());
  if (lock == nullptr) throw sysError(board.host(TQA_LOCK_FILE));
  const int locked = tqa_lock(lock);
  const std::string path = board.host(TQA_STATS_FILE);
  const int fd = locked == 0 ? open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
  bool written = false;
  if (fd >= 0) {
    char text[256] = {};
    Counters c;
    if (pread(fd, text, sizeof text - 1, 0) > 0) std::sscanf(text, TQA_STATS_SCAN, &c.requests, &c.bytes, &c.failAt);
    change(c);
    std::snprintf(text, sizeof text, TQA_STATS_FORMAT, c.requests, c.bytes, c.failAt);
    // The size it has while processes of a running board map it.
    written = ftruncate(fd, TQA_STATS_SIZE) == 0 && pwrite(fd, text, TQA_STATS_SIZE, 0) == TQA_STATS_SIZE;
    close(fd);
  }
  if (locked == 0) pthread_mutex_unlock(lock);
  munmap(lock, sizeof *lock);
  if (!written) throw Error("cannot write " + path);
}

}  // namespace

void resetTqaCounters(const BoardDir& board) {
  rewrite(board, [](Counters& c) { c = Counters(); });
}

void failTqaRequest(const BoardDir& board, unsigned long long n) {
  rewrite(board, [n](Counters& c) { c.failAt = c.requests + n; });
}

}  // namespace vboard
