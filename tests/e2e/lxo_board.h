// Running the display test, which never ends by itself, on a board: held
// until it rests in its endless wait, then stopped; the board's record of
// commits and its picture of the screen.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"
#include "harness/png.h"

namespace lxo_e2e {

// Runs `zy-m WORDS` in the board until its main thread sleeps in pause()
// (system call 34 on x86_64) or it ends, at most 30 s; then runs the probe
// shell line beside it, keeps the picture of the screen (/data/shown.png)
// and stops it with SIGTERM (a background job of a script ignores SIGINT).
// The status is 143 when it was still waiting.
// With FIRST, `zy-m FIRST` is started before and held the same way beside
// it, then stopped after it.
inline vb::Result hold_beside(const vb::Board& board, const std::vector<std::string>& first,
                              const std::vector<std::string>& words, const std::string& probe = ":") {
  static const char kScript[] =
      "probe=$1; first=$2; shift 2\n"
      "rest() {\n"
      "  n=0\n"
      "  while kill -0 $1 2>/dev/null && [ \"$(cut -d' ' -f1 /proc/$1/syscall 2>/dev/null)\" != 34 ] &&\n"
      "        [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"
      "}\n"
      "[ -z \"$first\" ] || { eval \"zy-m $first >/data/first.out 2>/data/first.err & fpid=\\$!\"; rest $fpid; }\n"
      "\"$@\" >/data/held.out 2>/data/held.err &\n"
      "pid=$!; rest $pid\n"
      "eval \"$probe\"\n"
      "[ ! -f /vboard/scanout.png ] || cp /vboard/scanout.png /data/shown.png\n"
      "kill -TERM $pid 2>/dev/null; wait $pid; echo $? >/data/held.status\n"
      "[ -z \"$first\" ] || { kill -TERM $fpid; wait $fpid; }\n";
  std::string quoted;
  for (const std::string& word : first) {
    quoted += " '";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
  }
  std::vector<std::string> argv = {"sh", "-c", kScript, "hold", probe, quoted, "zy-m"};
  argv.insert(argv.end(), words.begin(), words.end());
  board.run(argv);
  return {std::stoi("0" + board.read("/data/held.status")), board.read("/data/held.out"), board.read("/data/held.err")};
}

inline vb::Result hold(const vb::Board& board, const std::vector<std::string>& words, const std::string& probe = ":") {
  return hold_beside(board, {}, words, probe);
}

// /vboard/drm.log without the pid prefixes, framebuffer ids (which the
// board hands out) written as "fb", and without the lines of files closed
// (a held test's, when its run ends).
inline std::vector<std::string> drm_log(const vb::Board& board) {
  static const std::regex kPid(R"(^\[pid \d+\] )"), kFb(R"(FB_ID=[1-9]\d*)"), kSetFb(R"(( fb) [1-9]\d*)");
  std::istringstream lines(board.read("/vboard/drm.log"));
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);) {
    line = std::regex_replace(line, kPid, "");
    if (line.rfind("closed: ", 0) == 0) continue;
    line = std::regex_replace(line, kFb, "FB_ID=fb");
    out.push_back(std::regex_replace(line, kSetFb, "$1 fb"));
  }
  return out;
}

struct Rgb {
  int r, g, b;
};

// The pixel of the board's picture of the screen.
inline Rgb pixel(const vb::Picture& picture, uint32_t x, uint32_t y) {
  const uint8_t* p = picture.at(x, y);
  return {p[0], p[1], p[2]};
}

// The picture of the screen (/vboard/scanout.png) while the held test
// waited; throws when there was none.
inline vb::Picture scanout(const vb::Board& board) { return vb::readPng(board.host("/data/shown.png")); }

inline bool near(const Rgb& a, const Rgb& b, int levels) {
  return std::abs(a.r - b.r) <= levels && std::abs(a.g - b.g) <= levels && std::abs(a.b - b.b) <= levels;
}

}  // namespace lxo_e2e
