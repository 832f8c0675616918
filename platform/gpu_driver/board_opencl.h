// What the driver shares with the virtual board it runs on. Outside a
// board these files do not exist and nothing is recorded or added.
//   /vboard/opencl/calls          appended: "loaded PATH" when the library
//                                 is loaded (PATH as it was opened) and
//                                 "clCreateContext NAME..." with the names
//                                 of the context properties received
//   /vboard/opencl/build-options  options added to every program build
//   /vboard/opencl/lost-reads     when present, buffer reads never reach the
//                                 caller's memory (a driver losing its
//                                 transfers back to the host)
#pragma once

#include <string>

// Appends one line to the board's record of calls.
void board_record(const std::string& line);

// The board's extra build options ("" when there are none), without line
// feeds.
std::string board_build_options();

// Whether buffer reads are to be lost.
bool board_reads_lost();
