// Version and help texts of the command line.
#pragma once

extern const char* const kVersion;
extern const char* const helpStr;
