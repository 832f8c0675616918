// Log analysis: searches a log for the faults the rules file describes.
#pragma once

#include <cstddef>

// Where the rules are kept, and where a fresh logcat capture is written.
extern const char* const kLogAnsDir;
extern const char* const kLogRulesPath;
extern const char* const kLogCapturePath;

// How many distinct rules have matched in this process.
extern int log_err_count;

// Loads the rules file, prints a warning block for every rule whose text
// occurs in log[0, length), in rule order, and adds those rules to
// log_err_count. Returns 1 when the rules were read, 0 when the file could
// not be loaded or has no root element (the reason is on standard error).
int loadXML(const char* log, size_t length);

// The -log-ans command.
int new_log_ans(int argc, char** argv);
