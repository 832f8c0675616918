// zy-m: one run, one command.
#include "cli/arguments.h"
#include "cli/dispatch.h"
#include "common/work_dirs.h"

int main(int argc, char** argv) {
  make_work_dirs();
  runKernel();
  const char* word = nullptr;
  _dn_code code = readArguments(argc, argv, &word);
  dispatch(code, argc, argv, word);
  return 0;
}
