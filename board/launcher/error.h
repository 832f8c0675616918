// Failures of the launcher itself. Every command catches them in main() and
// turns them into a message and an exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace vboard {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Error carrying the text of errno, for failed system calls.
Error sysError(const std::string& what);

}  // namespace vboard
