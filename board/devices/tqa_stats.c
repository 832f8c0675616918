/* The accelerator's counters in /vboard/tqa-stats and the engine's lock
 * (layout in tqa_stats.h): set up once per process, the counters changed
 * in place under the lock for every request. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tqa_device.h"
#include "tqa_stats.h"

/* Threads of this process take turns with the mutex (it also guards the
 * engine's mappings, tqa_blit.c); processes of the board with the engine's
 * lock. */
static pthread_mutex_t g_process = PTHREAD_MUTEX_INITIALIZER;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;
static pthread_mutex_t* g_engine; /* NULL when the board keeps no counters */
static char* g_text;              /* the counters file, mapped */
static int g_held;
static unsigned long long g_values[3];

/* A child forked while another thread had a request going starts free. */
static void after_fork_in_child(void) {
  pthread_mutex_init(&g_process, NULL);
  g_held = 0;
}

__attribute__((constructor)) static void register_fork_handler(void) {
  pthread_atfork(NULL, NULL, after_fork_in_child);
}

static unsigned long long get(enum tqa_stat stat) {
  const char* field = g_text + stat * TQA_STATS_LINE + TQA_STATS_NAME;
  unsigned long long value = 0;
  for (int i = 0; i < TQA_STATS_DIGITS; ++i)
    if (field[i] >= '0' && field[i] <= '9') value = value * 10 + (unsigned long long)(field[i] - '0');
  return value;
}

/* The value right-aligned in its field, as TQA_STATS_FORMAT prints it. */
static void put(enum tqa_stat stat, unsigned long long value) {
  char* field = g_text + stat * TQA_STATS_LINE + TQA_STATS_NAME;
  int i = TQA_STATS_DIGITS;
  do {
    field[--i] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0 && i > 0);
  memset(field, ' ', (size_t)i);
}

/* A file of another size (new, or written by hand) is given the layout,
 * keeping the values it holds. */
static int give_layout(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  if (st.st_size == TQA_STATS_SIZE) return 0;
  unsigned long long values[3];
  tqa_stats_read(fd, values);
  return tqa_stats_write(fd, values);
}

static void set_up(void) {
  pthread_mutex_t* engine = tqa_lock_map(TQA_LOCK_FILE);
  if (engine == NULL) return;
  void* text = MAP_FAILED;
  if (tqa_lock(engine) == 0) {
    int fd = open(TQA_STATS_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && give_layout(fd) == 0) text = mmap(NULL, TQA_STATS_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fd >= 0) close(fd);
    pthread_mutex_unlock(engine);
  }
  if (text == MAP_FAILED) {
    munmap(engine, sizeof *engine);
    return;
  }
  g_engine = engine;
  g_text = text;
}

int tqa_stats_begin(void) {
  pthread_mutex_lock(&g_process);
  pthread_once(&g_once, set_up);
  g_held = g_engine != NULL && tqa_lock(g_engine) == 0;
  if (!g_held) return 0;
  g_values[TQA_REQUESTS] = get(TQA_REQUESTS) + 1;
  g_values[TQA_BYTES] = get(TQA_BYTES);
  g_values[TQA_FAIL_AT] = get(TQA_FAIL_AT);
  const int fail = g_values[TQA_FAIL_AT] == g_values[TQA_REQUESTS];
  if (fail) g_values[TQA_FAIL_AT] = 0;
  return fail;
}

void tqa_stats_end(uint64_t bytes) {
  if (g_held) {
    put(TQA_REQUESTS, g_values[TQA_REQUESTS]);
    put(TQA_BYTES, g_values[TQA_BYTES] + bytes);
    put(TQA_FAIL_AT, g_values[TQA_FAIL_AT]);
    pthread_mutex_unlock(g_engine);
    g_held = 0;
  }
  pthread_mutex_unlock(&g_process);
}
