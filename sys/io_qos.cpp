// zy-m -io-qos get | set [io_num] [pri_num]: shows or sets the bus
// priorities of the chip's memory masters.
#include "sys/io_qos.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/platform_lookup.h"
#include "common/shell.h"
#include "common/work_dirs.h"
#include "sys/io_priority.h"

namespace {

const char kMismatch[] = "\nERR:io_qos input parameter didn't match ! ";

// The help and the present priorities, after any error.
void help_and_priorities(const Platform& platform) {
  std::printf(
      "\nHELP: \nget cmds: zy-m -io-qos get\nset cmds: zy-m -io-qos set [io_num] [pri_num]\n"
      "    demo: zy-m -io-qos set 4 1\n    demo: zy-m -io-qos set 0 0\n\n");
  show_io_priority(platform, "");
}

// Checks and carries out `set`; false when the help must follow.
bool qos_set(const Platform& platform, const char* ioWord, const char* priWord) {
  int io = qos_number(ioWord);
  int pri = qos_number(priWord);
  // -1 from qos_number means a non-digit character. An empty word is 0 and passes, so it selects
  // master 0 or priority 0.
  if (io == -1 || pri == -1) {
    std::printf("\nERR: parameter is illegal !\n io_num:%d pri_num:%d\n", io, pri);
    return false;
  }
  // io is already non-negative here, so only the upper bound against the platform's master count
  // needs checking.
  if (io >= platform.qosLineCount) {
    std::printf("\nERR: io_num is illegal ! io_num:%d \n", io);
    return false;
  }
  // A priority must fit two bits: 0 to 3.
  if (pri >= 4) {
    std::printf("\nERR: pri_num is illegal ! io_num:%d \n", pri);
    return false;
  }
  std::printf("io_qos set... io_num:%d pri_num:%d\n", io, pri);
  if (!dev_mem_readable()) {
    std::printf("\nERR:io_qos set failed !!!  \n");
    std::printf("The file=%s cann't open \n", "/dev/mem");
    // True even on failure: the message is already printed, and the help with the priorities is
    // not shown.
    return true;
  }
  io_qos_set(platform, io, pri);
  return true;
}

}  // namespace

int qos_number(const char* word) {
  // 64 bits: INT_MAX * 10 + 9 would overflow the board's 32-bit long.
  int64_t value = 0;
  for (const char* c = word; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
    // Clamping at INT_MAX on each step keeps value below about 2.2e10, so int64 never overflows;
    // huge words then fail the io or priority range check.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

int io_qos(int argc, char** argv) {
  Platform platform;
  if (getplatform(&platform) == -1) {
    std::printf("This platform is not supported... \n");
    return -1;
  }
  // No word after -io-qos, or more than three, is a mismatch; every failing branch falls through
  // to the help and the present priorities.
  if (argc == 2 || argc > 5) {
    std::printf("%s", kMismatch);
  } else if (std::strcmp(argv[2], "get") == 0) {
    if (argc == 3) {
      std::printf("io_qos get... ");
      show_io_priority(
          platform,
          "set cmds: zy-m -io-qos set [io_num] [pri_num]\n    demo: zy-m -io-qos set 4 1\n"
          "    demo: zy-m -io-qos set 0 0");
      return 0;
    }
    std::printf("%s", kMismatch);
  } else if (std::strcmp(argv[2], "set") == 0) {
    if (argc == 5) {
      // A set that passes the checks returns 0 even when /dev/mem or the io tool failed, since
      // those failures print their own messages.
      if (qos_set(platform, argv[3], argv[4])) return 0;
    } else {
      std::printf("%s", kMismatch);
    }
  } else {
    // An unknown subcommand is reported with the io_num message.
    std::printf("\nERR: io_num is illegal !\n");
  }
  help_and_priorities(platform);
  return -1;
}
