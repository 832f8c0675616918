// -log-ans: looks for the faults of the rules file in a fresh logcat capture
// or in a given log file, and prints the advice for each one found.
#include "logans/log_ans.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/fixed_format.h"
#include "common/shell.h"
#include "logans/log_rules.h"
#include "logans/log_search.h"
#include "logans/warning_block.h"

const char* const kLogAnsDir = "/data/zy-m-file/logAns";
const char* const kLogRulesPath = "/data/zy-m-file/logAns/rules.xml";
const char* const kLogCapturePath = "/data/zy-m-file/logAns/logcat_ans.log";

int log_err_count = 0;

namespace {

// The log path buffer holds 99 characters.
constexpr size_t kLogPathSize = 100;

// Takes a new capture of the current log. A capture that did not complete
// (no logcat on the board, a full /data, the command stopped) would show an
// empty or partial log as a clean one: it is reported instead.
bool capture_log() {
  do_mkdir("%s", kLogAnsDir);
  // The capture is a file the tool writes itself: anything else in its
  // place (a named pipe would hold the capture for ever, a device gives no
  // log) is refused. An absent capture is made by the line.
  struct stat st;
  if (stat(kLogCapturePath, &st) == 0 && !S_ISREG(st.st_mode)) {
    std::printf("\nERR:log-ans capture %s is not a regular file, log not analysed ! \n", kLogCapturePath);
    return false;
  }
  int status = do_system("logcat -d > %s", kLogCapturePath);
  if (status == 0) return true;
  if (status == -1) {
    std::printf("\nERR:log-ans logcat capture could not run, log not analysed ! \n");
  } else if (WIFSIGNALED(status)) {
    std::printf("\nERR:log-ans logcat capture stopped by signal %d, log not analysed ! \n", WTERMSIG(status));
  } else {
    std::printf("\nERR:log-ans logcat capture failed with status %d, log not analysed ! \n", WEXITSTATUS(status));
  }
  return false;
}

// Fills `path` with the log to analyse: the file named after "-f", or a new
// capture of the current log. False when the command line does not fit or
// the capture failed.
bool choose_log(int argc, char** argv, char* path) {
  if (argc == 4 && std::strcmp(argv[2], "-f") == 0) {
    return fixed_format(path, kLogPathSize, "log path", "%s", argv[3]);
  }
  if (argc == 2) {
    return capture_log() && fixed_format(path, kLogPathSize, "log path", "%s", kLogCapturePath);
  }
  std::printf("\nERR:log-ans input parameter didn't match ! \n");
  return false;
}

// Opens the log for reading. A directory is no log, nor is a character
// device (/dev/zero, /dev/urandom have no end). A pipe is read to its end;
// a file that waits for more text to come (/proc/kmsg) ends where it has
// none.
int open_log(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) && !S_ISCHR(st.st_mode)) {
    if (S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
  }
  if (fd >= 0) close(fd);
  std::printf("The file=%s cann't open \n", path);
  return -1;
}

long elapsed_ms(const timeval& start, const timeval& end) {
  return (end.tv_sec - start.tv_sec) * 1000 + (end.tv_usec - start.tv_usec) / 1000;
}

}  // namespace

int loadXML(int log_fd, const char* log_path) {
  std::vector<LogRule> rules;
  RuleSearch search;
  // A rules file too large for the memory the board gives is refused as
  // one the parser cannot load: its document and the search built from
  // its rules both take memory in proportion to it.
  try {
    if (!read_rules(kLogRulesPath, &rules)) return 0;
    search = search_log(rules, log_fd);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Error out of memory reading the rules.\n");
    return 0;
  }
  switch (search.outcome) {
    case RuleSearch::Outcome::kNoMemory:
      std::printf("error malloc size=%zu fail\n", search.buffer_bytes);
      return 0;
    case RuleSearch::Outcome::kReadFailed:
      std::printf("The file=%s cann't read: %s \n", log_path, std::strerror(search.read_errno));
      return 0;
    case RuleSearch::Outcome::kSearched:
      break;
  }
  for (size_t i : search.matched) {
    print_warning(rules[i]);
    ++log_err_count;
  }
  return 1;
}

int new_log_ans(int argc, char** argv) {
  timeval start;
  gettimeofday(&start, nullptr);

  char path[kLogPathSize];
  if (!choose_log(argc, argv, path)) return -1;

  int fd = open_log(path);
  if (fd < 0) return -1;
  int loaded = loadXML(fd, path);
  close(fd);
  if (loaded == 0) return -1;

  if (log_err_count != 0) {
    std::printf("VN-ERR: find %d kind of err log !!!\n\n", log_err_count);
  } else {
    std::printf("VN-SUCCESS: log analys pass !!!\n\n");
  }

  timeval end;
  gettimeofday(&end, nullptr);
  std::printf("Use time=%ld ms \n\n", elapsed_ms(start, end));
  return 0;
}
