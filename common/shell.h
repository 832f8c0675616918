// Running shell command lines and creating directories.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// Size of the buffer a shell line or a do_mkdir path is formatted into:
// at most 249 characters fit.
constexpr int kShellLineSize = 250;

// Formats a command line and runs it through the system shell; returns the
// shell's status, or -1 when the line is too long (then nothing runs).
int do_system(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vdo_system(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Ends the shell line do_system is running, if any, at once (its shell is
// killed; what it started ends by itself). Safe in a signal handler: a
// command stopped by a signal need not wait for the line (a shell that a
// hang-up reaches waits a second for its jobs).
void end_shell_line();

// Formats a path and creates that one directory with the tool's mode value;
// returns mkdir's result, or -1 when the path is too long.
int do_mkdir(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A name read from the file system or the board (a regulator, a device),
// made one literal word of a shell line: unchanged when the shell takes all
// its characters literally, else in single quotes (a quote inside written
// as '\'').
std::string shell_word(const char* name);

// popen after flushing standard output, so that what the tool printed
// before stays ahead of what the command prints.
FILE* do_popen(const char* command, const char* mode);
