// Reading and writing single kernel nodes (sysfs, procfs, debugfs) and
// whole files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

// Returns the node's bytes followed by a zero byte, in a buffer the caller
// releases with free(), or nullptr. `size` is used when the file reports a
// length of 0; `verbose` prints the reason of a failure. Anything but a
// regular file (a directory) cannot be opened.
char* catFromNode(const char* path, int size, bool verbose);

// Writes exactly `value` (no line feed) to the node; 0 or -1.
int echoToNode(const char* value, const char* path);

// Reads the first integer of a node into *value (left as it is when the
// text does not start with one); false when the node cannot be read.
bool read_node_int(const char* path, bool verbose, int* value);

// Text in a buffer from malloc, released with it.
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using CText = std::unique_ptr<char, FreeText>;

// A whole file read into memory.
struct WholeFile {
  enum Status { kRead, kCannotOpen, kNoMemory } status;
  CText text;   // the file's bytes and a zero byte, when kRead
  long length;  // the file's length, from its end position
};

// Reads a whole file (one the tool's commands wrote). On failure prints
// "The file=<path> cann't open" (also for anything but a regular file, such
// as a directory) or the allocation failure and returns no text.
WholeFile read_whole_file(const char* path);

// Opens a regular file for reading; nullptr for anything else. A directory
// opens as a file too, with an end offset of 2^63-1: never size a buffer
// by that.
FILE* open_regular(const char* path);

// Length of an open file from its end position (0 when unknown, as for
// /proc files).
long file_length(FILE* f);
