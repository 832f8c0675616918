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
  int code;          // the code when no sub-parser reads further words
  SubParser parse;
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
      {"max-fps", 5, nullptr}, {"perf", 4, nullptr},    {"max-load", 6, nullptr},
      {"max-load-bg", 7, nullptr}, {"gles11", 8, nullptr}, {"gles20", 9, nullptr},
      {"gles30", 10, nullptr}, {nullptr, 0, nullptr},
  };
  if (k + 1 >= argc) return kUsage;
  int code = find_code(kGpuWords, argv[k + 1]);
  // The load tests take their run time (or -scan-freq) as the extra word.
  if (code == 6 || code == 7) *word = k + 2 < argc ? argv[k + 2] : nullptr;
  return code;
}

int parse_vk(int argc, char** argv, int k, const char**) {
  static const SubWord kVkWords[] = {
      {"info", 12, "vk_info "}, {"test", 13, "vk_test "}, {nullptr, 0, nullptr},
  };
  if (k + 1 >= argc) return kUsage;
  return find_code(kVkWords, argv[k + 1]);
}

int parse_sys_set(int argc, char** argv, int k, const char**) {
  static const SubWord kWholeWords[] = {
      {"perf", 21, nullptr}, {"reset", 22, nullptr}, {"info", 23, nullptr}, {nullptr, 0, nullptr},
  };
  static const SubWord kUnits[] = {
      {"gpu", 24, nullptr}, {"ddr", 27, nullptr}, {"cpu", 30, nullptr}, {nullptr, 0, nullptr},
  };
  static const SubWord kLevels[] = {
      {"high", 0, nullptr}, {"mid", 1, nullptr}, {"low", 2, nullptr}, {nullptr, 0, nullptr},
  };
  // The -alone forms follow their plain forms by this much.
  constexpr int kAloneOffset = 9;

  if (k + 1 >= argc) return kUsage;
  int code = find_code(kWholeWords, argv[k + 1]);
  if (code != kUsage) return code;
  int base = find_code(kUnits, argv[k + 1]);
  if (base == kUsage) return kUsage;
  // A line of exactly five words must be the -alone form.
  if (argc == 5) {
    if (k + 3 >= argc || !same(argv[k + 3], "-alone")) return kUsage;
    base += kAloneOffset;
  }
  if (k + 2 >= argc) return kUsage;
  int level = find_code(kLevels, argv[k + 2]);
  return level == kUsage ? kUsage : base + level;
}

const CommandWord kCommandWords[] = {
    {"-lxo", "LXOtest ..", 1, nullptr},
    {"-tqa", "TQA test ..", 2, nullptr},
    {"-gpu", "GPU test ..", 0, parse_gpu},
    {"-cl", "CL test ..", 11, nullptr},
    {"-vk", "VK test ..", 0, parse_vk},
    {"-dump-info", "DUMP-INFO ..", 14, nullptr},
    {"-io-qos", nullptr, 15, nullptr},
    {"-log-ans", "\nSearching for typical err logs... ", 16, nullptr},
    {"-ext", "\nZy.M external apply... ", 17, nullptr},
    {"-hwc", nullptr, 18, nullptr},
    {"-vol", nullptr, 19, nullptr},
    {"-sys-set", nullptr, 0, parse_sys_set},
};

_dn_code usage_error() {
  std::printf(
      "Unrecognized program argument given. The correct program usage can be seen below:\n"
      "Version: %s \n%s\n",
      kVersion, helpStr);
  std::printf("Invalid operatation main\n");
  return 0;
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
      return 0;
    }
    if (same(w, "-v") || same(w, "-version")) {
      std::printf("\nThe zy-m version is: %s\n\n", kVersion);
      return 0;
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
    if (command.line != nullptr) std::printf("%s\n", command.line);
    if (command.parse == nullptr) return command.code;
    int code = command.parse(argc, argv, k, word);
    return code == kUsage ? usage_error() : code;
  }
  return usage_error();
}
