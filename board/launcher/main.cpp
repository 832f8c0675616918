// vboard: creates virtual boards and runs commands on them (see
// board/README.md).
#include "create.h"
#include "error.h"
#include "faults.h"
#include "layout.h"
#include "run.h"
#include "serve.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace vboard;

namespace {

const char kUsage[] =
    "usage: vboard new DIR --chip CHIP [--android N] [--kernel 4.4|4.19] [--tqa-version TEXT]\n"
    "                  [--crtcs inactive] [--connectors disconnected] [--mode WxH@HZ]\n"
    "       vboard run DIR -- COMMAND [ARGS...]\n"
    "       vboard serve DIR [--listen ADDR:PORT] [--adb-keys FILE]\n"
    "       vboard fault DIR missing|readonly PATH\n"
    "       vboard fault DIR notool NAME\n"
    "       vboard fault DIR noentry FUNCTION\n"
    "       vboard fault DIR blitfail N\n";

constexpr int kUsageStatus = 2;

// Thrown for any malformed command line; main catches it, prints kUsage and exits with
// kUsageStatus.
struct UsageError {};

int cmdNew(int argc, char** argv) {
  BoardRequest request;
  struct Option {
    const char* name;
    std::string* value;
  };
  const Option options[] = {{"--chip", &request.chip}, {"--android", &request.android}, {"--kernel", &request.kernel},
                             {"--tqa-version", &request.tqaVersion}, {"--crtcs", &request.crtcs},
                             {"--connectors", &request.connectors}, {"--mode", &request.mode}};
  // Options come as name-value pairs after DIR. An unknown name, or a name with no value after it,
  // is a usage error, and a repeated option keeps its last value.
  for (int i = 3; i < argc; i += 2) {
    std::string* value = nullptr;
    for (const Option& o : options)
      if (std::strcmp(argv[i], o.name) == 0) value = o.value;
    if (!value || i + 1 >= argc) throw UsageError();
    *value = argv[i + 1];
  }
  // --chip is the only option that must be given.
  if (request.chip.empty()) throw UsageError();
  createBoard(BoardDir(argv[2]), request);
  return 0;
}

int cmdRun(int argc, char** argv) {
  // At least one command word must follow "--"; the command handed to runOnBoard starts at
  // argv[4].
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) throw UsageError();
  return runOnBoard(BoardDir(argv[2]), argv + 4);
}

int cmdServe(int argc, char** argv) {
  ServeRequest request;
  for (int i = 3; i < argc; i += 2) {
    std::string* value = nullptr;
    if (std::strcmp(argv[i], "--listen") == 0) value = &request.listen;
    if (std::strcmp(argv[i], "--adb-keys") == 0) value = &request.keysFile;
    if (!value || i + 1 >= argc) throw UsageError();
    *value = argv[i + 1];
  }
  return serveBoard(BoardDir(argv[2]), request);
}

int cmdFault(int argc, char** argv) {
  // Exactly KIND and WHAT must follow DIR; KIND is not checked here.
  if (argc != 5) throw UsageError();
  addFault(BoardDir(argv[2]), argv[3], argv[4]);
  return 0;
}

struct Command {
  const char* name;
  int (*run)(int, char**);
  int failureStatus;  // when the launcher itself fails
};

// run reports the launcher's own failures with 125 and the other commands with 1. On success,
// run's status is whatever runOnBoard returned.
const Command kCommands[] = {{"new", cmdNew, 1}, {"run", cmdRun, 125}, {"serve", cmdServe, 1},
                             {"fault", cmdFault, 1}};

}  // namespace

int main(int argc, char** argv) {
  const Command* command = nullptr;
  // With fewer than three arguments there is no DIR, so no command is picked and the usage text is
  // printed.
  if (argc >= 3)
    for (const Command& c : kCommands)
      if (std::strcmp(argv[1], c.name) == 0) command = &c;
  try {
    if (!command) throw UsageError();
    return command->run(argc, argv);
  } catch (const UsageError&) {
    std::fputs(kUsage, stderr);
    return kUsageStatus;
  } catch (const Error& e) {
    std::fprintf(stderr, "vboard: %s\n", e.what());
    // command is not null here: with no command, UsageError is thrown before any Error can be.
    return command->failureStatus;
  }
}
