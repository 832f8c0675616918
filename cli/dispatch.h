// The registry of commands: which entry function serves which code.
#pragma once

#include "common/command_codes.h"

struct Command {
  _dn_code first, last;  // the codes this row serves
  const char* entry;     // name of the entry function
  int (*run)(_dn_code code, int argc, char** argv, const char* word);
};

// The row serving a code, or nullptr (codes 0, 3 and 20 run nothing).
const Command* find_command(_dn_code code);

// Calls the entry function of the code; its result is not used.
void dispatch(_dn_code code, int argc, char** argv, const char* word);
