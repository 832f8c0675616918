#include "cli/arguments.h"

#include <cstdio>
#include <cstring>

#include "cli/help.h"

namespace {

// A word and the code it selects; `line` is printed when it is recognised.
struct SubWord {
  const char* word;
  int code;
  const char* line;
};

// How a command word reads the words after it: returns the code, or -1 for
// a usage error.
typedef int (*SubParser)(int argc, char** argv, int k, const char** word);

struct CommandWord {
  const char* word;
  const char* line;  // printed when the word is recognised, or nullptr
  _dn_code code;     // the code when no sub-parser reads further words
  SubParser parse;
  // The command's entry function reads its words at fixed places of the
  // command line and changes the board: an -i pair before the command word
  // would shift them, so such a line is refused.
  bool fixedPlaces;
};

constexpr int kUsage = -1;

int find_code(const SubWord* table, const char* word) {
  for (; table->word != nullptr; ++table) {
    if (std::strcmp(table->word, word) == 0) {
      if (table->line != nullptr) std::printf("%s\n", table->line);
      return table->code;
    }
  }
  return kUsage;
}

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int parse_gpu(int argc, char** argv, int k, const char** word) {
  static const SubWord kGpuWords[] = {
      {"max-fps", CMD_GPU_MAX_FPS, nullptr},         {"perf", CMD_GPU_PERF, nullptr},
      {"max-load", CMD_GPU_MAX_LOAD, nullptr},       {"max-load-bg", CMD_GPU_MAX_LOAD_BG, nullptr},
      {"gles11", CMD_GPU_GLES11, nullptr},           {"gles20", CMD_GPU_GLES20, nullptr},
      {"gles30", CMD_GPU_GLES30, nullptr},           {nullptr, CMD_NONE, nullptr},
  };
  if (k + 1 >= argc) return kUsage;
  int code = find_code(kGpuWords, argv[k + 1]);
  // The load tests take their run time (or -scan-freq) as the extra word.
  if (code == CMD_GPU_MAX_LOAD || code == CMD_GPU_MAX_LOAD_BG) *word = k + 2 < argc ? argv[k + 2] : nullptr;
  return code;
}

int parse_vk(int argc, char** argv, int k, const char**) {
  static const SubWord kVkWords[] = {
      {"info", CMD_VK_INFO, "vk_info "}, {"test", CMD_VK_TEST, "vk_test "}, {nullptr, CMD_NONE, nullptr},
  };
  if (k + 1 >= argc) return kUsage;
  return find_code(kVkWords, argv[k + 1]);
}

int parse_sys_set(int argc, char** argv, int k, const char**) {
  static const SubWord kWholeWords[] = {
      {"perf", CMD_SYS_SET_PERF, nullptr},
      {"reset", CMD_SYS_SET_RESET, nullptr},
      {"info", CMD_SYS_SET_INFO, nullptr},
      {nullptr, CMD_NONE, nullptr},
  };
  // A unit word gives the code of its "high" level, plain and -alone.
  struct Unit {
    const char* word;
    _dn_code high, high_alone;
  };
  static const Unit kUnits[] = {
      {"gpu", CMD_SYS_SET_GPU_HIGH, CMD_SYS_SET_GPU_HIGH_ALONE},
      {"ddr", CMD_SYS_SET_DDR_HIGH, CMD_SYS_SET_DDR_HIGH_ALONE},
      {"cpu", CMD_SYS_SET_CPU_HIGH, CMD_SYS_SET_CPU_HIGH_ALONE},
  };
  // How far each level's code lies from the unit's "high" code.
  static const SubWord kLevels[] = {
      {"high", 0, nullptr}, {"mid", 1, nullptr}, {"low", 2, nullptr}, {nullptr, 0, nullptr},
  };

  if (k + 1 >= argc) return kUsage;
  int code = find_code(kWholeWords, argv[k + 1]);
  if (code != kUsage) return code;
  const Unit* unit = nullptr;
  for (const Unit& u : kUnits)
    if (same(u.word, argv[k + 1])) unit = &u;
  if (unit == nullptr) return kUsage;
  int base = unit->high;
  // A line of exactly five words must be the -alone form.
  if (argc == 5) {
    if (k + 3 >= argc || !same(argv[k + 3], "-alone")) return kUsage;
    base = unit->high_alone;
  }
  if (k + 2 >= argc) return kUsage;
  int level = find_code(kLevels, argv[k + 2]);
  return level == kUsage ? kUsage : base + level;
}

const CommandWord kCommandWords[] = {
    {"-lxo", "LXOtest ..", CMD_LXO, nullptr, false},
    {"-tqa", "TQA test ..", CMD_TQA, nullptr, false},
    {"-gpu", "GPU test ..", CMD_NONE, parse_gpu, false},
    {"-cl", "CL test ..", CMD_CL, nullptr, false},
    {"-vk", "VK test ..", CMD_NONE, parse_vk, false},
    {"-dump-info", "DUMP-INFO ..", CMD_DUMP_INFO, nullptr, false},
    {"-io-qos", nullptr, CMD_IO_QOS, nullptr, true},
    {"-log-ans", "\nSearching for typical err logs... ", CMD_LOG_ANS, nullptr, false},
    {"-ext", "\nZy.M external apply... ", CMD_EXT, nullptr, true},
    {"-hwc", nullptr, CMD_HWC, nullptr, true},
    {"-vol", nullptr, CMD_VOL, nullptr, true},
    {"-sys-set", nullptr, CMD_NONE, parse_sys_set, false},
};

_dn_code shifted_words(const char* command) {
  std::printf("\nERR: -i before %s is refused: %s reads its words at fixed places. Nothing was done.\n",
              command, command);
  return CMD_NONE;
}

_dn_code usage_error() {
  std::printf(
      "Unrecognized program argument given. The correct program usage can be seen below:\n"
      "Version: %s \n%s\n",
      kVersion, helpStr);
  std::printf("Invalid operatation main\n");
  return CMD_NONE;
}

}  // namespace

_dn_code readArguments(int argc, char** argv, const char** word) {
  *word = nullptr;
  if (argc < 2) return usage_error();

  int k = 1;
  for (;;) {
    const char* w = argv[k];
    if (same(w, "-h") || same(w, "-help")) {
      std::printf("\nVersion: %s\n%s\n", kVersion, helpStr);
      return CMD_NONE;
    }
    if (same(w, "-v") || same(w, "-version")) {
      std::printf("\nThe zy-m version is: %s\n\n", kVersion);
      return CMD_NONE;
    }
    if (!same(w, "-i")) break;
    // Each -i and its name must be followed by at least one more word.
    if (k + 1 >= argc) return usage_error();
    *word = argv[k + 1];
    if (k + 2 >= argc) return usage_error();
    k += 2;
  }

  for (const CommandWord& command : kCommandWords) {
    if (!same(argv[k], command.word)) continue;
    if (command.fixedPlaces && k != 1) return shifted_words(command.word);
    if (command.line != nullptr) std::printf("%s\n", command.line);
    if (command.parse == nullptr) return command.code;
    int code = command.parse(argc, argv, k, word);
    return code == kUsage ? usage_error() : static_cast<_dn_code>(code);
  }
  return usage_error();
}
