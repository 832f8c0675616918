// The board's chip profiles (board/profiles/chips/), as the board tests
// read them: which chips there are and what each one's profile sets.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vb {

// The chips the board has a profile for, sorted.
std::vector<std::string> profileChips();

struct Profile {
  std::map<std::string, std::string> vars;  // its "set NAME VALUE" lines
  std::vector<std::string> devices;         // the words of its "device" lines
};
Profile readProfile(const std::string& chip);

}  // namespace vb
