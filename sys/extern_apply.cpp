// zy-m -ext <tool> [words...]: runs a probe tool the engineer placed in
// /data/zy-m-file/ext/, passing it the remaining words.
#include <cstdio>
#include <string>

#include "common/fixed_format.h"
#include "common/platform_lookup.h"
#include "common/shell.h"
#include "common/work_dirs.h"
#include "sys/extern_apply.h"

namespace {

// The tool's command buffer: at most 99 characters.
constexpr size_t kExtCommandSize = 100;

}  // namespace

int extern_apply(int argc, char** argv) {
  Platform platform;
  if (getplatform(&platform) == -1) {
    std::printf("This platform is not supported... \n");
    return -1;
  }
  if (argc == 2) {
    std::printf("\nERR:extern_apply input none ! \n");
    return -1;
  }
  // The words are passed unquoted: the shell splits and reads them again.
  std::string command = std::string(zy_m_path_ext) + "/" + argv[2];
  for (int i = 3; i < argc; ++i) command += std::string(" ") + argv[i];
  char line[kExtCommandSize];
  // A longer command is refused rather than cut and run.
  if (!fixed_format(line, sizeof line, "external command", "%s", command.c_str())) return -1;
  std::printf("\nZy.M-debug:exec cmd is:%s\n\n", line);
  do_system("%s", line);
  return 0;
}
