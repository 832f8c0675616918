// Withdrawing a function from a shared library's exports, so that the
// library looks like a build of it without that function.
#pragma once

#include <string>

namespace vboard {

// When the file is an ELF shared object of this machine's kind that defines
// `name` in its dynamic symbol table, turns that definition into an
// undefined symbol (no loader lookup finds it any more, and nothing in the
// library refers to its own exports) and returns true. Other files are left
// alone (false).
bool withdrawExport(const std::string& path, const std::string& name);

}  // namespace vboard
