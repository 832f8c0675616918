// Running the command a code names.
#pragma once

#include "common/command_codes.h"

// Calls the entry function the registry (cli/commands.h) gives the code, if
// any (codes 0, 3 and 20 run nothing); its result is not used.
void dispatch(_dn_code code, int argc, char** argv, const char* word);
