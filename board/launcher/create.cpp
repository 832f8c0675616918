/*
 * Makes a board directory for `vboard new`. createBoard checks the requested Android and kernel
 * versions against the tables here, loads the chip's profile with them as variables, and refuses
 * an Android that the profile's "androids" list does not name. It then builds the tree, writes the
 * TQA version and counters, and appends the display choices to the topology. If any of those steps
 * throws Error, what was created is removed and the error is rethrown.
 */
#include "create.h"

#include "error.h"
#include "fsutil.h"
#include "profile.h"
#include "tqa_counters.h"
#include "tree.h"

#include <dirent.h>
#include <filesystem>
#include <sstream>

namespace vboard {

namespace {

// Android versions a board can run, with the release text and API level
// its properties report. Which of them a chip supports is in its profile
// (variable "androids").
struct AndroidVersion {
  const char* version;
  const char* release;
  const char* sdk;
};

const AndroidVersion kAndroids[] = {
    {"7", "7.1.2", "25"}, {"8", "8.1.0", "27"}, {"9", "9", "28"}, {"10", "10", "29"}, {"11", "11", "30"},
};

// Kernel generations, with the full release of the board's kernel.
struct KernelVersion {
  const char* version;
  const char* release;
};

const KernelVersion kKernels[] = {{"4.4", "4.4.194"}, {"4.19", "4.19.193"}};

bool isEmptyDir(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  int entries = 0;
  while (readdir(dir)) ++entries;
  closedir(dir);
  return entries == 2;
}

bool listed(const std::string& list, const std::string& word) {
  // The list is matched word by word, exactly, so "1" does not match "11".
  std::istringstream in(list);
  for (std::string w; in >> w;)
    if (w == word) return true;
  return false;
}

// The display choices of `vboard new`, appended to the device's topology
// (board/devices/velnor_topology.c reads them).
void chooseDisplayStart(const BoardDir& board, const BoardRequest& request) {
  const std::string path = board.host("/vboard/drm/topology");
  std::string topology = readFile(path);
  if (!request.crtcs.empty()) {
    // Each option takes a single value. Any other value throws before the topology is written, so
    // the file stays unchanged.
    if (request.crtcs != "inactive") throw Error("--crtcs takes 'inactive', not '" + request.crtcs + "'");
    topology += "crtcs inactive\n";
  }
  if (!request.connectors.empty()) {
    if (request.connectors != "disconnected")
      throw Error("--connectors takes 'disconnected', not '" + request.connectors + "'");
    topology += "connectors disconnected\n";
  }
  if (!request.mode.empty()) {
    std::istringstream lines(topology);
    bool offered = false;
    // The mode must appear as a whole word on a "connector " line. Padding the line with a space
    // and searching for " MODE " stops "1920x1080@60" from matching "1920x1080@600".
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("connector ", 0) == 0 && (line + " ").find(" " + request.mode + " ") != std::string::npos)
        offered = true;
    if (!offered) throw Error("no connector of " + request.chip + " offers mode " + request.mode);
    topology += "mode " + request.mode + "\n";
  }
  writeFile(path, topology);
}

}  // namespace

void createBoard(const BoardDir& board, const BoardRequest& request) {
  // These variables are filled in further below and handed to loadProfile.
  Vars vars{{"chip", request.chip}, {"android", request.android}, {"kernel", request.kernel}};

  const AndroidVersion* android = nullptr;
  for (const AndroidVersion& a : kAndroids)
    if (request.android == a.version) android = &a;
  if (!android) throw Error("Android " + request.android + " is not supported (7 to 11)");
  vars["release"] = android->release;
  vars["sdk"] = android->sdk;

  const KernelVersion* kernel = nullptr;
  for (const KernelVersion& k : kKernels)
    if (request.kernel == k.version) kernel = &k;
  if (!kernel) throw Error("kernel " + request.kernel + " is not supported (4.4 or 4.19)");
  vars["kernel_release"] = kernel->release;

  const std::string profiles = sourceDir() + "/profiles";
  // A chip with a '/' in its name could reach outside chips/, so it is refused.
  if (request.chip.empty() || request.chip.find('/') != std::string::npos ||
      !present(profiles + "/chips/" + request.chip + ".profile"))
    throw Error("unknown chip '" + request.chip + "'");
  const Profile profile = loadProfile(profiles, "chips/" + request.chip, vars);
  const auto allowed = profile.vars.find("androids");
  if (allowed == profile.vars.end() || !listed(allowed->second, request.android))
    throw Error(request.chip + " boards run Android " +
                (allowed == profile.vars.end() ? std::string("(none)") : allowed->second) +
                ", not " + request.android);

  // Whether the directory existed is recorded before makeDirs, so the cleanup knows how much to
  // remove.
  const bool existed = present(board.dir);
  if (existed && !isEmptyDir(board.dir)) throw Error(board.dir + " already exists and is not an empty directory");
  makeDirs(board.root());
  try {
    buildTree(board, profile);
    if (!request.tqaVersion.empty()) writeFile(board.host("/vboard/tqa-version"), request.tqaVersion + "\n");
    resetTqaCounters(board);
    chooseDisplayStart(board, request);
  } catch (const Error&) {
    std::error_code ignored;
    // An empty directory that existed before keeps itself and loses only the root made inside it;
    // otherwise the whole board directory goes. Only Error is caught here.
    std::filesystem::remove_all(existed ? board.root() : board.dir, ignored);
    throw;
  }
}

}  // namespace vboard
