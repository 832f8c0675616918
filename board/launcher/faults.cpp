#include "faults.h"

#include "elf_exports.h"
#include "error.h"
#include "fsutil.h"
#include "in_root.h"
#include "tqa_counters.h"

#include <fcntl.h>
#include <filesystem>
#include <sstream>

namespace vboard {

namespace {

// Directories on the board's PATH that hold its own tools.
const char* const kToolDirs[] = {"/system/bin", "/system/xbin", "/vendor/bin"};

// PATH is resolved as the board resolves it: links a program on the board
// made never lead the removal onto the host.
void faultMissing(const BoardDir& board, const std::string& path) { removeInRoot(board, path); }

// Read-only nodes are recorded as lines "readonly PATH" in the board
// directory's faults file; `run` applies them when it builds the view.
void faultReadonly(const BoardDir& board, const std::string& path) {
  if (!presentInRoot(board, path)) throw Error("no " + path + " on this board");
  const std::string before = present(board.faults()) ? readFile(board.faults()) : "";
  writeFile(board.faults(), before + "readonly " + path + "\n");
}

void faultNotool(const BoardDir& board, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) throw Error("bad tool name '" + name + "'");
  bool removed = false;
  for (const char* dir : kToolDirs) {
    const std::string tool = std::string(dir) + "/" + name;
    if (!presentInRoot(board, tool)) continue;
    removeInRoot(board, tool);
    removed = true;
  }
  if (!removed) throw Error("no board tool " + name);
}

// Every shared library of the board's vendor (under /vendor/lib) that
// exports NAME loses that export, as a driver built without the function.
void faultNoentry(const BoardDir& board, const std::string& name) {
  if (!presentInRoot(board, "/vendor/lib")) throw Error("no library under /vendor/lib exports " + name);
  // Walked from the directory as the board resolves it; links below it are
  // neither followed nor changed.
  const Fd libraries = openInRoot(board, "/vendor/lib", O_PATH | O_DIRECTORY);
  bool withdrawn = false;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(libraries.path(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && !it->is_symlink() && withdrawExport(it->path(), name))
      withdrawn = true;
  }
  if (!withdrawn) throw Error("no library under /vendor/lib exports " + name);
}

// The Nth synchronous blit request to /dev/tqa from now on fails (EIO).
void faultBlitfail(const BoardDir& board, const std::string& n) {
  const bool number = !n.empty() && n.size() <= 12 && n.find_first_not_of("0123456789") == std::string::npos;
  if (!number || std::stoull(n) == 0) throw Error("blitfail wants the number of a request from 1: '" + n + "'");
  failTqaRequest(board, std::stoull(n));
}

struct FaultKind {
  const char* name;
  void (*apply)(const BoardDir&, const std::string&);
};

const FaultKind kFaults[] = {{"missing", faultMissing},
                             {"readonly", faultReadonly},
                             {"notool", faultNotool},
                             {"noentry", faultNoentry},
                             {"blitfail", faultBlitfail}};

}  // namespace

void addFault(const BoardDir& board, const std::string& kind, const std::string& what) {
  if (!present(board.root())) throw Error(board.dir + " is not a board");
  std::string kinds;
  for (const FaultKind& f : kFaults) {
    if (kind == f.name) return f.apply(board, what);
    kinds += std::string(kinds.empty() ? "" : ", ") + f.name;
  }
  throw Error("unknown fault kind '" + kind + "' (" + kinds + ")");
}

std::vector<std::string> readonlyPaths(const BoardDir& board) {
  std::vector<std::string> paths;
  if (!present(board.faults())) return paths;
  std::istringstream lines(readFile(board.faults()));
  std::string kind, path;
  while (lines >> kind >> path)
    if (kind == "readonly") paths.push_back(path);
  return paths;
}

}  // namespace vboard
