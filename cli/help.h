// Version and help texts of the command line.
#pragma once

extern const char* const kVersion;

// The help text: the lines of the general options, then each command's
// lines in the order of the registry (cli/commands.h).
const char* help_text();
