// Running shell command lines and creating directories.
#pragma once

#include <cstdio>

// Size of the buffer a shell line or a do_mkdir path is formatted into:
// at most 249 characters fit.
constexpr int kShellLineSize = 250;

// Formats a command line and runs it through the system shell; returns the
// shell's status, or -1 when the line is too long (then nothing runs).
int do_system(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats a path and creates that one directory with the tool's mode value;
// returns mkdir's result, or -1 when the path is too long.
int do_mkdir(const char* format, ...) __attribute__((format(printf, 1, 2)));

// popen after flushing standard output, so that what the tool printed
// before stays ahead of what the command prints.
FILE* do_popen(const char* command, const char* mode);
