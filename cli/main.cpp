// zy-m: one run, one command.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "cli/arguments.h"
#include "cli/dispatch.h"
#include "common/work_dirs.h"

// A standard descriptor the caller left closed would be taken by the first
// file or connection the tool opens, and the tool's lines written into it:
// /dev/null stands in for it (an open takes the lowest free descriptor).
static void open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (open("/dev/null", O_RDWR) != fd) return;
  }
}

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  // Each line reaches a file or pipe as it is printed: the endless tests
  // end only by a signal, and a captured run keeps every line up to it.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  make_work_dirs();
  runKernel();
  const char* word = nullptr;
  _dn_code code = readArguments(argc, argv, &word);
  dispatch(code, argc, argv, word);
  return 0;
}
