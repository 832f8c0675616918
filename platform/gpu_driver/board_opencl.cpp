/*
 * Implements the driver's board hooks as plain file operations: a missing file means nothing is
 * recorded, no options are added and reads are not lost.
 */
#include "board_opencl.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const char kCallsFile[] = "/vboard/opencl/calls";
const char kBuildOptionsFile[] = "/vboard/opencl/build-options";
const char kLostReadsFile[] = "/vboard/opencl/lost-reads";

// Runs when the library is loaded; dladdr on one of its own functions gives the path the library
// was opened under.
__attribute__((constructor)) void record_loading() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&record_loading), &info) != 0 && info.dli_fname != nullptr) {
    board_record(std::string("loaded ") + info.dli_fname);
  }
}

}  // namespace

void board_record(const std::string& line) {
  std::FILE* file = std::fopen(kCallsFile, "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

// The file is checked on every call, so creating or removing it takes effect on the next read.
bool board_reads_lost() { return access(kLostReadsFile, F_OK) == 0; }

std::string board_build_options() {
  std::ifstream in(kBuildOptionsFile);
  std::ostringstream text;
  text << in.rdbuf();
  std::string options = text.str();
  // Line feeds become spaces so a multi-line options file joins into one option string; a missing
  // file yields an empty string.
  for (char& c : options) {
    if (c == '\n') c = ' ';
  }
  return options;
}
