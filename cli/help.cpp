/*
 * Builds the help text the first time it is asked for. It is the general lines followed by each
 * command's help column, in kCommands order. readArguments prints it with kVersion.
 */
#include "cli/help.h"

#include <string>

#include "cli/commands.h"

const char* const kVersion = "v2.0";

namespace {

// The chips and releases, and the options that are no command.
const char kGeneralLines[] =
    "Adapter type:VN4830(8.1 9.0 10.0 11.0),VN4820(7.1 8.1 9.0 10.0 11.0),VN4810(7.1 8.1 9.0 10.0 11.0)\n"
    "\t     VN4840(8.1 9.0 10.0 11.0),VN4860C(8.1 9.0 10.0 11.0), VN4850(7.1 8.1 9.0 10.0 11.0) VN487x(10.0 11.0)\n"
    "Usage:\n"
    "\t-h/help\tDisplays this help message\n"
    "\t-v/version\tShow the version of the zy-m\n"
    "\t-i\tThe name of the input image for test\n";

}  // namespace

const char* help_text() {
  // A function-local static is built once, on the first call. The returned pointer therefore stays
  // valid for the rest of the program, and later calls reuse the same text.
  static const std::string text = [] {
    std::string all = kGeneralLines;
    for (int i = 0; i < kCommandCount; ++i) all += kCommands[i].help;
    return all;
  }();
  return text.c_str();
}
