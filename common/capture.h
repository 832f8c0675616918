// Captures: files of the working directory that a shell line writes and the
// tool reads back (a clock-summary excerpt, the regulator list, the
// bus-priority listing). A capture that could not be written this run must
// never be read as this run's.
#pragma once

// Empties (or creates) the capture file `path`. False, with a line saying
// why, when it cannot be written (a read-only working directory, a
// directory in its place): the old contents, if any, stay and must not be
// used.
bool empty_capture(const char* path);

// Runs the shell line that writes the capture `path`, after emptying it.
// False when the file cannot be written or the line did not run to its end
// (refused, or ended by a signal): then it prints why, and "The file=<path>
// cann't open" as a reader of the file would, and the caller must not read
// the file.
bool run_capture(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Runs a shell line that writes (or appends to) the capture `path` and must
// succeed, as an echo does unless the file refuses the text (a full
// /data). False, with a line saying why, when it did not: the capture is
// then incomplete and must not be shown or read.
bool capture_line(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
