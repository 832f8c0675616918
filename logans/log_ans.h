// Log analysis: searches a log for the faults the rules file describes.
#pragma once

// Where the rules are kept, and where a fresh logcat capture is written.
extern const char* const kLogAnsDir;
extern const char* const kLogRulesPath;
extern const char* const kLogCapturePath;

// How many distinct rules have matched in this process.
extern int log_err_count;

// Loads the rules file, searches the open log (read to its end) for every
// rule's text, prints a warning block for each rule found, in rule order,
// and adds those rules to log_err_count. Returns 1 when the rules were read
// and the whole log searched; 0 when the rules file could not be loaded
// (also for want of memory) or has no root element (the reason is on
// standard error), or when the log could not be read (the reason is
// printed).
int loadXML(int log_fd, const char* log_path);

// The -log-ans command.
int new_log_ans(int argc, char** argv);
