// Turning the command line into one command code.
#pragma once

#include "common/command_codes.h"

// Parses the command line, printing the help, version, usage and progress
// lines itself. *word is set to the extra word (the name given with -i, or
// the word after max-load / max-load-bg) or to nullptr; it points into argv.
_dn_code readArguments(int argc, char** argv, const char** word);
