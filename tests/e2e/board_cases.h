// What the table-driven end-to-end tests on broken boards share (the
// bad-input table, the fault matrix): the steps that prepare a board from
// the host, and the checks that a run left nothing behind outside it.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

namespace board_cases {

// One step of a board's set-up, on the board's files from the host.
struct Step {
  const char* kind;  // "write" a file, make a "script" (executable), a
                     // "dir", "replace" a text in a file, a vboard "fault",
                     // or make the file "full" (a link to /dev/full: every
                     // write fails with ENOSPC, as on a full /data)
  std::string path;  // inside the board
  std::string text;  // write/script: contents; replace: the text to find;
                     // fault: its kind (readonly, missing, notool, noentry)
  std::string with;  // replace: the new text
};

// Contents expected of a board file that must not exist.
const std::string kAbsent = "<absent>";
// Standard output checked only by its parts.
const std::string kAnyOutput = "<any>";

inline void prepare(const vb::Board& board, const Step& step) {
  const std::string kind = step.kind;
  if (kind == "write" || kind == "script") {
    board.write(step.path, step.text);
    if (kind == "script") chmod(board.host(step.path).c_str(), 0755);
  } else if (kind == "dir") {
    std::filesystem::create_directories(board.host(step.path));
  } else if (kind == "replace") {
    std::string text = board.read(step.path);
    size_t at = text.find(step.text);
    ASSERT_NE(at, std::string::npos) << step.text << " in " << step.path;
    board.write(step.path, text.replace(at, step.text.size(), step.with));
  } else if (kind == "full") {
    const std::filesystem::path path = board.host(step.path);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/full", path);
  } else {
    ASSERT_EQ(kind, "fault");
    board.fault(step.text, step.path);
  }
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Processes whose root lies in the board: what a run left running.
inline std::vector<std::string> processes_in(const std::string& dir) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    char root[PATH_MAX];
    ssize_t n = readlink(("/proc/" + std::string(entry->d_name) + "/root").c_str(), root, sizeof root - 1);
    if (n <= 0) continue;
    root[n] = '\0';
    if (std::string(root).find(dir) == 0) found.push_back(entry->d_name);
  }
  closedir(proc);
  return found;
}

inline std::string host_mounts() { return slurp("/proc/self/mounts"); }

// What a bad-input case expects, for the fault matrix's record of the
// cells the two tables share: its whole output (or its first expected
// part) and its exit status. An unknown name gives an empty output.
struct Outcome {
  std::string out;
  int status;
};
Outcome bad_input_outcome(const std::string& name);

}  // namespace board_cases
