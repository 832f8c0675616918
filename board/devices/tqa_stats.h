/* The emulated accelerator's counters and lock, shared by the device
 * (tqa_stats.c) and the launcher (`vboard new`, `vboard fault`); plain C.
 *
 * /vboard/tqa-stats: three lines "NAME VALUE" of fixed width, so that the
 * file keeps its size and every process of the board maps it and updates
 * it in place:
 *
 *   requests   blit requests received (refused and failed ones included)
 *   bytes      bytes the accelerator copied
 *   fail-at    the number of the request that is to fail (`vboard fault
 *              DIR blitfail N`), 0 when none
 *
 * /vboard/tqa-lock: the engine's lock, a process-shared robust mutex (the
 * whole file), held while a request is carried out and while the counters
 * change. */
#ifndef VBOARD_TQA_STATS_H
#define VBOARD_TQA_STATS_H

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define TQA_STATS_FILE "/vboard/tqa-stats"
#define TQA_LOCK_FILE "/vboard/tqa-lock"

/* Lines of TQA_STATS_LINE bytes, the value right-aligned in
 * TQA_STATS_DIGITS characters after a name padded to TQA_STATS_NAME. */
#define TQA_STATS_FORMAT "requests %20llu\nbytes    %20llu\nfail-at  %20llu\n"
#define TQA_STATS_LINE 30
#define TQA_STATS_NAME 9
#define TQA_STATS_DIGITS 20
#define TQA_STATS_SIZE (3 * TQA_STATS_LINE)

/* Reads the three values of any spacing. */
#define TQA_STATS_SCAN "requests %llu bytes %llu fail-at %llu"

enum tqa_stat { TQA_REQUESTS, TQA_BYTES, TQA_FAIL_AT };

/* The values of an open counters file (zero where it holds none). */
static inline void tqa_stats_read(int fd, unsigned long long values[3]) {
  char text[256];
  memset(text, 0, sizeof text);
  values[TQA_REQUESTS] = values[TQA_BYTES] = values[TQA_FAIL_AT] = 0;
  if (pread(fd, text, sizeof text - 1, 0) > 0)
    sscanf(text, TQA_STATS_SCAN, &values[TQA_REQUESTS], &values[TQA_BYTES], &values[TQA_FAIL_AT]);
}

/* Writes the file whole in its layout; 0 or -1 with errno. */
static inline int tqa_stats_write(int fd, const unsigned long long values[3]) {
  char text[TQA_STATS_SIZE + 1];
  snprintf(text, sizeof text, TQA_STATS_FORMAT, values[TQA_REQUESTS], values[TQA_BYTES], values[TQA_FAIL_AT]);
  return ftruncate(fd, TQA_STATS_SIZE) == 0 && pwrite(fd, text, TQA_STATS_SIZE, 0) == TQA_STATS_SIZE ? 0 : -1;
}

/* Maps the engine's lock at `path`, making it when the file is new (or of
 * another size); NULL with errno on failure. Makers exclude each other
 * with an open-file-description lock on the file's byte 0. */
static inline pthread_mutex_t* tqa_lock_map(const char* path) {
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return NULL;
  struct flock making;
  memset(&making, 0, sizeof making);
  making.l_type = F_WRLCK;
  making.l_whence = SEEK_SET;
  making.l_len = 1;
  struct stat st;
  void* map = MAP_FAILED;
  if (fcntl(fd, F_OFD_SETLKW, &making) == 0 && fstat(fd, &st) == 0) {
    const int fresh = st.st_size != (off_t)sizeof(pthread_mutex_t);
    if (!fresh || (ftruncate(fd, 0) == 0 && ftruncate(fd, sizeof(pthread_mutex_t)) == 0))
      map = mmap(NULL, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED && fresh) {
      pthread_mutexattr_t attr;
      pthread_mutexattr_init(&attr);
      pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
      pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
      pthread_mutex_init((pthread_mutex_t*)map, &attr);
      pthread_mutexattr_destroy(&attr);
    }
  }
  int err = errno;
  close(fd); /* ends the maker's lock */
  errno = err;
  return map == MAP_FAILED ? NULL : (pthread_mutex_t*)map;
}

/* Takes the engine's lock, also from a holder that died with it; 0 or an
 * error number. */
static inline int tqa_lock(pthread_mutex_t* lock) {
  int result = pthread_mutex_lock(lock);
  return result == EOWNERDEAD ? pthread_mutex_consistent(lock) : result;
}

#endif
