#include "faults.h"

#include "error.h"
#include "fsutil.h"

#include <filesystem>
#include <sstream>

namespace vboard {

namespace {

// Directories on the board's PATH that hold its own tools.
const char* const kToolDirs[] = {"/system/bin", "/system/xbin", "/vendor/bin"};

void faultMissing(const BoardDir& board, const std::string& path) {
  const std::string host = board.host(path);
  if (!present(host)) throw Error("no " + path + " on this board");
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
  if (ec) throw Error("cannot remove " + path + ": " + ec.message());
}

// Read-only nodes are recorded as lines "readonly PATH" in the board
// directory's faults file; `run` applies them when it builds the view.
void faultReadonly(const BoardDir& board, const std::string& path) {
  if (!present(board.host(path))) throw Error("no " + path + " on this board");
  const std::string before = present(board.faults()) ? readFile(board.faults()) : "";
  writeFile(board.faults(), before + "readonly " + path + "\n");
}

void faultNotool(const BoardDir& board, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) throw Error("bad tool name '" + name + "'");
  bool removed = false;
  for (const char* dir : kToolDirs) {
    const std::string host = board.host(std::string(dir) + "/" + name);
    if (!present(host)) continue;
    std::filesystem::remove(host);
    removed = true;
  }
  if (!removed) throw Error("no board tool " + name);
}

struct FaultKind {
  const char* name;
  void (*apply)(const BoardDir&, const std::string&);
};

const FaultKind kFaults[] = {
    {"missing", faultMissing}, {"readonly", faultReadonly}, {"notool", faultNotool}};

}  // namespace

void addFault(const BoardDir& board, const std::string& kind, const std::string& what) {
  if (!present(board.root())) throw Error(board.dir + " is not a board");
  for (const FaultKind& f : kFaults)
    if (kind == f.name) return f.apply(board, what);
  throw Error("unknown fault kind '" + kind + "' (missing, readonly, notool)");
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
