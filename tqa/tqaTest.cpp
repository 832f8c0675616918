// The -tqa command family: start-up shared by every word, then the word's
// own work.
#include <cstdio>
#include <cstring>

#include "common/restore_on_stop.h"
#include "sys/sys_set.h"
#include "tqa/auto_test.h"
#include "tqa/demo.h"
#include "tqa/identity.h"
#include "tqa/perf.h"
#include "tqa/test_manager.h"
#include "tqa/tqaTest.h"

namespace {

int init() {
  reset_test_manager();
  if (get_tqa_version(&testManager.version) != 0) testManager.version = TQA_UNKNOWN;
  get_tqa_clk_and_ddr_fre();
  make_crc_table();
  return create_buffer_set();
}

void run_test(int, char**) {
  if (auto_test_interface(0, kAndroidFormatSet) != 0)
    std::printf("try updata libtqa.so and kernel driver of tqa to fix this issue\n");
}

void run_info(int, char**) { print_tqa_msg(testManager.version); }

void run_help(int, char**) { help_function(); }

// The clocks are pinned for the measurement and handed back to the dynamic
// governors after it; a run stopped before that gives back what it found.
void run_perf(int, char**) {
  restore_on_stop("-tqa perf", "governors and thermal control");
  sys_set(CMD_SYS_SET_DDR_HIGH);
  auto_test_time(testManager.src_fd, testManager.dst_fd);
  sys_set(CMD_SYS_SET_RESET);
  end_restore_on_stop();
}

void run_demo(int argc, char** argv) { arg_read(argc > 3 ? argv[3] : "0"); }

struct TqaWord {
  const char* word;
  void (*run)(int argc, char** argv);
};

const TqaWord kWords[] = {
    {"test", run_test}, {"info", run_info}, {"help", run_help}, {"perf", run_perf}, {"demo", run_demo},
};

}  // namespace

int tqa_test(int argc, char** argv) {
  testManager.tqa = &android::Singleton<android::VelnorTqa>::getInstance();
  init();
  if (argc >= 3) {
    for (const TqaWord& word : kWords) {
      if (std::strcmp(argv[2], word.word) == 0) {
        word.run(argc, argv);
        return 0;
      }
    }
  }
  help_function();
  return 0;
}
