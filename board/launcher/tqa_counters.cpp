#include "tqa_counters.h"

#include "../devices/tqa_stats.h"
#include "error.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vboard {

namespace {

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
    unsigned long long values[3];
    tqa_stats_read(fd, values);
    change(values);
    written = tqa_stats_write(fd, values) == 0;
    close(fd);
  }
  if (locked == 0) pthread_mutex_unlock(lock);
  munmap(lock, sizeof *lock);
  if (!written) throw Error("cannot write " + path);
}

}  // namespace

void resetTqaCounters(const BoardDir& board) {
  rewrite(board, [](unsigned long long* values) { values[TQA_REQUESTS] = values[TQA_BYTES] = values[TQA_FAIL_AT] = 0; });
}

void failTqaRequest(const BoardDir& board, unsigned long long n) {
  rewrite(board, [n](unsigned long long* values) { values[TQA_FAIL_AT] = values[TQA_REQUESTS] + n; });
}

}  // namespace vboard
