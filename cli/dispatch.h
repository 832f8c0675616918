// The registry of commands: which entry function serves which code.
#pragma once

struct Command {
  int first, last;    // the codes this row serves
  const char* entry;  // name of the entry function
  int (*run)(int code, int argc, char** argv, const char* word);
};

// The row serving a code, or nullptr (codes 0, 3 and 20 run nothing).
const Command* find_command(int code);

// Calls the entry function of the code; its result is not used.
void dispatch(int code, int argc, char** argv, const char* word);
