#include "tqa_counters.h"

#include "../devices/tqa_stats.h"
#include "error.h"
#include "in_root.h"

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
  // Both files are found as the board finds them, whatever links its
  // programs made in their place.
  const Fd lockFile = openInRoot(board, TQA_LOCK_FILE, O_RDWR | O_CREAT, 0644);
  const Fd stats = openInRoot(board, TQA_STATS_FILE, O_RDWR | O_CREAT, 0644);
  pthread_mutex_t* lock = tqa_lock_map(lockFile.path().c_str());
  if (lock == nullptr) throw sysError(TQA_LOCK_FILE);
  const int locked = tqa_lock(lock);
  bool written = false;
  if (locked == 0) {
    unsigned long long values[3];
    tqa_stats_read(stats.get(), values);
    change(values);
    written = tqa_stats_write(stats.get(), values) == 0;
    pthread_mutex_unlock(lock);
  }
  munmap(lock, sizeof *lock);
  if (!written) throw Error(std::string("cannot write ") + TQA_STATS_FILE);
}

}  // namespace

void resetTqaCounters(const BoardDir& board) {
  rewrite(board, [](unsigned long long* values) { values[TQA_REQUESTS] = values[TQA_BYTES] = values[TQA_FAIL_AT] = 0; });
}

void failTqaRequest(const BoardDir& board, unsigned long long n) {
  rewrite(board, [n](unsigned long long* values) { values[TQA_FAIL_AT] = values[TQA_REQUESTS] + n; });
}

}  // namespace vboard
