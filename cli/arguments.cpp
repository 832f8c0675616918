/*
 * Turns the command line into one command code by walking kCommands. Leading words are checked
 * first: -h or -v print and stop, and each -i pair is skipped, with its name kept in *word. The
 * command word then picks a row. A row with sub-words goes on to match argv[k+1], and for kLevel a
 * level word and, in a five-word line, "-alone". Every failure prints the usage and returns
 * CMD_NONE, so the caller only has to dispatch the code.
 */
#include "cli/arguments.h"

#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/help.h"

namespace {

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void print_line(const char* line) {
  if (line != nullptr) std::printf("%s\n", line);
}

// Reached only for kFixedPlaces rows when k is not 1, that is when an -i pair came before the
// command word.
_dn_code shifted_words(const char* command) {
  std::printf("\nERR: -i before %s is refused: %s reads its words at fixed places. Nothing was done.\n",
              command, command);
  return CMD_NONE;
}

// Prints the whole help text from help_text() and then a fixed error line; callers return its
// CMD_NONE directly.
_dn_code usage_error() {
  std::printf(
      "Unrecognized program argument given. The correct program usage can be seen below:\n"
      "Version: %s \n%s\n",
      kVersion, help_text());
  std::printf("Invalid operatation main\n");
  return CMD_NONE;
}

// The code of a kLevel sub-word at k+1, its level at k+2 and, in a line of
// exactly five words, "-alone" at k+3.
_dn_code level_code(const SubWord& sub, int argc, char** argv, int k) {
  int base = sub.code;
  // argc counts the whole line, -i pairs included. So "-sys-set gpu mid -alone" (argc 5) takes
  // base = CMD_SYS_SET_GPU_HIGH + kAloneOffset and adds 1 for "mid". The same words after an -i
  // pair give argc 7 and are not read as -alone.
  if (argc == 5) {
    if (k + 3 >= argc || !same(argv[k + 3], "-alone")) return usage_error();
    base += kAloneOffset;
  }
  if (k + 2 >= argc) return usage_error();
  for (const Level& level : kLevels)
    if (same(level.word, argv[k + 2])) return static_cast<_dn_code>(base + level.offset);
  return usage_error();
}

// The sub-word at k+1 of a command that has them.
_dn_code sub_word_code(const Command& command, int argc, char** argv, int k, const char** word) {
  if (k + 1 >= argc) return usage_error();
  for (const SubWord* sub = command.subWords; sub->word != nullptr; ++sub) {
    if (!same(sub->word, argv[k + 1])) continue;
    print_line(sub->line);
    // Overwrites any name from -i, and sets it to nullptr when the sub-word is the last word.
    if (sub->needs & kExtraWord) *word = k + 2 < argc ? argv[k + 2] : nullptr;
    if (sub->needs & kLevel) return level_code(*sub, argc, argv, k);
    return sub->code;
  }
  return usage_error();
}

}  // namespace

_dn_code readArguments(int argc, char** argv, const char** word) {
  *word = nullptr;
  if (argc < 2) return usage_error();

  int k = 1;
  // -h and -v are checked at every position the loop reaches, so they still work after -i pairs.
  for (;;) {
    const char* w = argv[k];
    if (same(w, "-h") || same(w, "-help")) {
      std::printf("\nVersion: %s\n%s\n", kVersion, help_text());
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
    // Requiring a word after the name keeps k below argc, so argv[k] is always a real word at the
    // next pass and in the command loop.
    if (k + 2 >= argc) return usage_error();
    k += 2;
  }

  for (int i = 0; i < kCommandCount; ++i) {
    const Command& command = kCommands[i];
    if (!same(argv[k], command.word)) continue;
    if ((command.needs & kFixedPlaces) && k != 1) return shifted_words(command.word);
    print_line(command.line);
    if (command.subWords == nullptr) return command.code;
    return sub_word_code(command, argc, argv, k, word);
  }
  return usage_error();
}
