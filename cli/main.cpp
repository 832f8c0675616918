// zy-m: one run, one command.
#include <cstdio>

#include "cli/arguments.h"
#include "cli/dispatch.h"
#include "common/work_dirs.h"

int main(int argc, char** argv) {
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
