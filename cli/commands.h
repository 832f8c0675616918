// The registry of commands: one row per command word, with its sub-words,
// what it needs of the command line, the entry function that serves it and
// its lines of the help text.
#pragma once

#include "common/command_codes.h"

// Calls a command's entry function; its result is not used.
typedef int (*Handler)(_dn_code code, int argc, char** argv, const char* word);

// What a word needs of the words after it.
enum Needs : unsigned {
  kNeedsNothing = 0,
  // The word after the sub-word, if any, becomes the extra word (replacing
  // a name given with -i).
  kExtraWord = 1u << 0,
  // A level word "high", "mid" or "low" follows the sub-word; a command
  // line of exactly five words must end in "-alone" after it.
  kLevel = 1u << 1,
  // The entry function reads its words at fixed places of the command line
  // and changes the board: an -i pair before the command word would shift
  // them, so such a line is refused.
  kFixedPlaces = 1u << 2,
};

struct SubWord {
  const char* word;
  _dn_code code;     // with kLevel: the code of "high"
  const char* line;  // printed when the sub-word is recognised, or nullptr
  unsigned needs;
  Handler run;
};

struct Command {
  const char* word;
  const char* line;  // printed when the word is recognised, or nullptr
  unsigned needs;
  // A command without sub-words: its code and entry function.
  _dn_code code;
  Handler run;
  // A command with sub-words: one of them must follow; nullptr-ended.
  const SubWord* subWords;
  const char* help;  // its lines of the help text
};

// The commands, in the order of the help text.
extern const Command kCommands[];
extern const int kCommandCount;

// The level words of a kLevel sub-word and how far each one's code lies
// from the code of "high"; "-alone" adds kAloneOffset.
struct Level {
  const char* word;
  int offset;
};
extern const Level kLevels[3];
constexpr int kAloneOffset = CMD_SYS_SET_GPU_HIGH_ALONE - CMD_SYS_SET_GPU_HIGH;
