/*
 * Lists the chip profiles in the source tree and reads their set and device lines. Unknown verbs
 * are ignored, and a chip with no file gives an empty Profile.
 */
#include "harness/profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vb {

namespace {

const std::string kProfiles = ZYM_SOURCE_DIR "/board/profiles/chips/";
const std::string kSuffix = ".profile";

}  // namespace

std::vector<std::string> profileChips() {
  std::vector<std::string> chips;
  for (const auto& entry : std::filesystem::directory_iterator(kProfiles)) {
    const std::string name = entry.path().filename().string();
    // Only names longer than the suffix count, so a file named just ".profile" is skipped.
    if (name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
      chips.push_back(name.substr(0, name.size() - kSuffix.size()));
  }
  std::sort(chips.begin(), chips.end());
  return chips;
}

Profile readProfile(const std::string& chip) {
  Profile profile;
  std::ifstream file(kProfiles + chip + kSuffix);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string verb, name;
    words >> verb;
    if (verb == "set" && words >> name) {
      std::string value;
      // The value is the rest of the line with leading blanks dropped, so "set A b c" stores "b
      // c"; a later set of the same name replaces it.
      std::getline(words >> std::ws, value);
      profile.vars[name] = value;
    } else if (verb == "device") {
      while (words >> name) profile.devices.push_back(name);
    }
  }
  return profile;
}

}  // namespace vb
