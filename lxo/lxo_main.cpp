// -lxo: the display-controller test's options.
#include "lxo/lxo_main.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "lxo/ddr_load.h"
#include "lxo/endless_wait.h"
#include "lxo/lxo_config.h"
#include "lxo/lxo_info.h"
#include "lxo/plane_commit.h"
#include "lxo/presets.h"
#include "lxo/window_buffer_args.h"

namespace {

// Exits with status 0 whether it was asked for with -h or reached from a bad option.
[[noreturn]] void usage(const char* program) {
  std::fprintf(stderr, "usage: %s [-pwfdch]\n", program);
  std::fprintf(stderr, "\nTest options:\n\n");
  std::fprintf(stderr, "\t-p          Print lxo information\n");
  std::fprintf(stderr,
               "\t-w          <win_id>@<crtc_id>:<left>,<top>,<w>,<h>:<left>,<top>,<w>,<h>[#zpos][@<format>]\n");
  std::fprintf(stderr, "\t-f          <w>x<h>[@<format>][#<file_path>]\n");
  std::fprintf(stderr, "\t-d          Level : Increase system bandwidth \n");
  std::fprintf(stderr, "\t-c          Chip type : vn4810 vn4830 vn4850 vn4840 vn4820 vn4880 vn4890\n");
  std::fprintf(stderr, "\t-h          Help \n");
  std::exit(0);
}

}  // namespace

int lxo_main(int argc, char** argv) {
  // Both records start zeroed, so any size, position or format that no option sets stays 0.
  win_cfg window = {};
  file_cfg buffer = {};
  // The command word itself is the first option: -l with the argument "xo".
  int option;
  while ((option = getopt(argc, argv, "l:pw:f:d:c:h")) != -1) {
    switch (option) {
      case 'l':
        break;
      case 'p':
        // -p prints the dump and returns at once, so options after it are ignored and nothing is
        // committed.
        dump_lxo_info();
        return 0;
      case 'w':
        if (parse_win(&window, optarg) != 0) usage(argv[0]);
        break;
      case 'f':
        if (parse_file(&buffer, optarg) != 0) usage(argv[0]);
        break;
      case 'd': {
        // wait_forever never returns, so control cannot fall through into case 'c'. `level` stays
        // on this stack frame, so the pointer handed over remains valid.
        const uint32_t level = static_cast<uint32_t>(std::atoi(optarg));
        pthread_t thread;
        improve_system_DDR_load_by_tqa(&thread, &level);
        wait_forever();
      }
      case 'c':
        if (parse_chip(optarg) < 0) usage(argv[0]);
        break;
      default:
        usage(argv[0]);
    }
  }
  // Shows one window with preset off, so no planes are disabled first and no preset sizes are
  // applied.
  lxo_set(&window, &buffer, 1, 0);
  wait_forever();
}
