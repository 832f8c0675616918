// -log-ans: looks for the faults of the rules file in a fresh logcat capture
// or in a given log file, and prints the advice for each one found.
#include "logans/log_ans.h"

#include <sys/time.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/fixed_format.h"
#include "common/node.h"
#include "common/shell.h"
#include "logans/log_buffer.h"
#include "logans/log_rules.h"
#include "logans/warning_block.h"

const char* const kLogAnsDir = "/data/zy-m-file/logAns";
const char* const kLogRulesPath = "/data/zy-m-file/logAns/rules.xml";
const char* const kLogCapturePath = "/data/zy-m-file/logAns/logcat_ans.log";

int log_err_count = 0;

namespace {

// The log path buffer holds 99 characters.
constexpr size_t kLogPathSize = 100;

// Fills `path` with the log to analyse: the file named after "-f", or a new
// capture of the current log. False when the command line does not fit.
bool choose_log(int argc, char** argv, char* path) {
  if (argc == 4 && std::strcmp(argv[2], "-f") == 0) {
    return fixed_format(path, kLogPathSize, "log path", "%s", argv[3]);
  }
  if (argc == 2) {
    do_mkdir("%s", kLogAnsDir);
    do_system("logcat -d > %s", kLogCapturePath);
    return fixed_format(path, kLogPathSize, "log path", "%s", kLogCapturePath);
  }
  std::printf("\nERR:log-ans input parameter didn't match ! \n");
  return false;
}

long elapsed_ms(const timeval& start, const timeval& end) {
  return (end.tv_sec - start.tv_sec) * 1000 + (end.tv_usec - start.tv_usec) / 1000;
}

}  // namespace

int loadXML(const char* log, size_t length) {
  std::vector<LogRule> rules;
  if (!read_rules(kLogRulesPath, &rules)) return 0;
  for (size_t i : matching_rules(rules, log, length)) {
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

  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::printf("The file=%s cann't open \n", path);
    return -1;
  }
  long length = file_length(f);
  // The log may hold NUL bytes: its end is the buffer's size, not a
  // terminator.
  LogBuffer log;
  bool read = log.read(f, static_cast<size_t>(length));
  std::fclose(f);
  if (!read) {
    std::printf("error malloc size=%d fail\n", static_cast<int>(length));
    return -1;
  }
  if (loadXML(log.data(), log.size()) == 0) return -1;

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
