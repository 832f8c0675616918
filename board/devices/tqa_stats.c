/* The accelerator's counters in /vboard/tqa-stats (layout in tqa_stats.h),
 * kept by every process of the board that sends requests: mapped once per
 * process, changed under a lock. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tqa_device.h"
#include "tqa_stats.h"

/* Threads of a process exclude each other with the mutex, processes with
 * an open-file-description lock on byte 0 of the file. */
static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
static int g_fd = -1;
static char* g_text; /* the file, mapped; NULL when the board keeps no counters */
static int g_locked;

static int lock_file(int fd, short type) {
  struct flock fl = {.l_type = type, .l_whence = SEEK_SET, .l_start = 0, .l_len = 1};
  return fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &fl);
}

/* A forked child shares the parent's lock description: it makes its own. */
static void after_fork_in_child(void) {
  pthread_mutex_init(&g_mutex, NULL);
  if (g_text != NULL) munmap(g_text, TQA_STATS_SIZE);
  if (g_fd >= 0) close(g_fd);
  g_text = NULL;
  g_fd = -1;
}

__attribute__((constructor)) static void register_fork_handler(void) {
  pthread_atfork(NULL, NULL, after_fork_in_child);
}

static void write_values(char* text, const unsigned long long values[3]) {
  char line[TQA_STATS_SIZE + 1];
  snprintf(line, sizeof line, TQA_STATS_FORMAT, values[TQA_REQUESTS], values[TQA_BYTES], values[TQA_FAIL_AT]);
  memcpy(text, line, TQA_STATS_SIZE);
}

/* A file of another size (absent, or written by hand) is given the layout,
 * keeping the values it holds. Under the lock. */
static int give_layout(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  if (st.st_size == TQA_STATS_SIZE) return 0;
  char old[256] = {0};
  unsigned long long values[3] = {0, 0, 0};
  if (pread(fd, old, sizeof old - 1, 0) > 0)
    sscanf(old, TQA_STATS_SCAN, &values[TQA_REQUESTS], &values[TQA_BYTES], &values[TQA_FAIL_AT]);
  char text[TQA_STATS_SIZE];
  write_values(text, values);
  return ftruncate(fd, TQA_STATS_SIZE) == 0 && pwrite(fd, text, TQA_STATS_SIZE, 0) == TQA_STATS_SIZE ? 0 : -1;
}

static void map_counters(void) {
  int fd = open(TQA_STATS_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  void* map = MAP_FAILED;
  if (lock_file(fd, F_WRLCK) == 0) {
    if (give_layout(fd) == 0) map = mmap(NULL, TQA_STATS_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    lock_file(fd, F_UNLCK);
  }
  if (map == MAP_FAILED) {
    close(fd);
    return;
  }
  g_fd = fd;
  g_text = map;
}

static unsigned long long get(enum tqa_stat stat) {
  return strtoull(g_text + stat * TQA_STATS_LINE + TQA_STATS_NAME, NULL, 10);
}

int tqa_stats_begin(void) {
  pthread_mutex_lock(&g_mutex);
  if (g_text == NULL) map_counters();
  g_locked = g_text != NULL && lock_file(g_fd, F_WRLCK) == 0;
  if (!g_locked) return 0;
  unsigned long long values[3] = {get(TQA_REQUESTS) + 1, get(TQA_BYTES), get(TQA_FAIL_AT)};
  const int fail = values[TQA_FAIL_AT] == values[TQA_REQUESTS];
  if (fail) values[TQA_FAIL_AT] = 0;
  write_values(g_text, values);
  return fail;
}

void tqa_stats_end(uint64_t bytes) {
  if (g_locked) {
    if (bytes != 0) {
      unsigned long long values[3] = {get(TQA_REQUESTS), get(TQA_BYTES) + bytes, get(TQA_FAIL_AT)};
      write_values(g_text, values);
    }
    lock_file(g_fd, F_UNLCK);
    g_locked = 0;
  }
  pthread_mutex_unlock(&g_mutex);
}
