// Reading and writing single kernel nodes (sysfs, procfs, debugfs) and
// whole files.
#pragma once

#include <cstdio>

// Returns the node's bytes followed by a zero byte, in a buffer the caller
// releases with free(), or nullptr. `size` is used when the file reports a
// length of 0; `verbose` prints the reason of a failure.
char* catFromNode(const char* path, int size, bool verbose);

// Writes exactly `value` (no line feed) to the node; 0 or -1.
int echoToNode(const char* value, const char* path);

// Length of an open file from its end position (0 when unknown, as for
// /proc files).
long file_length(FILE* f);

// Reads `length` bytes from the start of an open file into a new
// zero-terminated buffer (release with free()); nullptr when the memory
// cannot be had.
char* read_from_start(FILE* f, long length);

// Reads a whole file (one the tool's commands wrote) into a new
// zero-terminated buffer (release with free()). On failure prints
// "The file=<path> cann't open" or the allocation failure and returns
// nullptr.
char* read_whole_file(const char* path);
