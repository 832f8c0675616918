#include "tqa_counters.h"

#include "../devices/tqa_stats.h"
#include "error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vboard {

namespace {

struct Counters {
  unsigned long long requests = 0, bytes = 0, failAt = 0;
};

// The file, locked against the board's processes as the device locks it,
// for `change` to rewrite its counters in the device's layout.
template <typename Change>
void rewrite(const BoardDir& board, Change change) {
  const std::string path = board.host(TQA_STATS_FILE);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw sysError(path);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    close(fd);
    throw sysError("lock " + path);
  }
  char text[256] = {};
  Counters c;
  if (pread(fd, text, sizeof text - 1, 0) > 0) std::sscanf(text, TQA_STATS_SCAN, &c.requests, &c.bytes, &c.failAt);
  change(c);
  std::snprintf(text, sizeof text, TQA_STATS_FORMAT, c.requests, c.bytes, c.failAt);
  // The same size as before unless it had another: processes of a running
  // board may have it mapped.
  const bool written = ftruncate(fd, TQA_STATS_SIZE) == 0 && pwrite(fd, text, TQA_STATS_SIZE, 0) == TQA_STATS_SIZE;
  close(fd);
  if (!written) throw sysError("write " + path);
}

}  // namespace

void resetTqaCounters(const BoardDir& board) {
  rewrite(board, [](Counters& c) { c = Counters(); });
}

void failTqaRequest(const BoardDir& board, unsigned long long n) {
  rewrite(board, [n](Counters& c) { c.failAt = c.requests + n; });
}

}  // namespace vboard
