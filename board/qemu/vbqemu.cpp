// Shown as /system/bin/zy-m on a board whose tool was built for another
// processor: runs that tool (kForeignToolInside) through qemu-user with the
// same arguments, argv[0] included, so that the tool cannot tell it from
// being started itself. The board's LD_PRELOAD (the device interposer) is
// meant for the tool, not for qemu, a program of this machine: it is handed
// to the tool's environment only.
#include "foreign_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vboard;

int main(int argc, char** argv) {
  const ForeignProcessor* processor = foreignProcessor(kForeignToolInside);
  if (!processor) {
    std::fprintf(stderr, "vbqemu: %s is not a program qemu-user runs here\n", kForeignToolInside);
    return 126;
  }
  std::vector<std::string> words = {processor->emulator, "-0", argc > 0 ? argv[0] : "zy-m"};
  if (const char* preload = std::getenv("LD_PRELOAD")) {
    words.push_back("-E");
    words.push_back(std::string("LD_PRELOAD=") + preload);
    unsetenv("LD_PRELOAD");
  }
  words.push_back(kForeignToolInside);
  for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(&w[0]);
  args.push_back(nullptr);
  execvp(args[0], args.data());
  const int err = errno;
  std::fprintf(stderr, "vbqemu: %s: %s (apt-get install qemu-user)\n", args[0], std::strerror(err));
  return err == ENOENT ? 127 : 126;
}
