/*
 * Turns a profile file into a Profile: readInto splits off each line's first word with firstWord,
 * drops an "if" line whose condition fails in holds, expands ${name} in the rest, then sets a
 * variable, recurses into an include or appends an Op. One Profile is passed down through
 * includes, so a variable is seen by every line read after its set, in any file.
 */
#include "profile.h"

#include "error.h"
#include "fsutil.h"

#include <algorithm>
#include <sstream>

namespace vboard {

std::string firstWord(const std::string& line, std::string* rest) {
  static const char blanks[] = " \t";
  const size_t start = line.find_first_not_of(blanks);
  if (start == std::string::npos) {
    if (rest) rest->clear();
    return "";
  }
  // A word running to the end has no blank after it, and min turns npos into the size: "  set A 1"
  // gives "set" and rest "A 1".
  const size_t end = std::min(line.find_first_of(blanks, start), line.size());
  std::string word = line.substr(start, end - start);
  // word is already copied and substr builds a new string before assigning, so readInto can pass
  // the split string as its own rest.
  if (rest) {  // may be the line itself
    const size_t next = line.find_first_not_of(blanks, end);
    *rest = next == std::string::npos ? "" : line.substr(next);
  }
  return word;
}

std::string expand(const std::string& text, const Vars& vars, const std::string& where) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("${", pos);
    if (open == std::string::npos) break;
    // The first '}' ends the name and pos moves past the inserted value, so it is never searched
    // again: "x${a}y" with a=1 gives "x1y".
    const size_t close = text.find('}', open);
    if (close == std::string::npos) throw Error(where + ": unterminated ${");
    const std::string name = text.substr(open + 2, close - open - 2);
    const auto it = vars.find(name);
    if (it == vars.end()) throw Error(where + ": unknown variable " + name);
    out += text.substr(pos, open - pos) + it->second;
    pos = close + 1;
  }
  return out + text.substr(pos);
}

// True when the condition NAME=V1,V2 holds.
static bool holds(const std::string& cond, const Vars& vars, const std::string& where) {
  const size_t eq = cond.find('=');
  if (eq == std::string::npos) throw Error(where + ": condition needs NAME=VALUE: " + cond);
  const auto it = vars.find(cond.substr(0, eq));
  if (it == vars.end()) throw Error(where + ": unknown variable " + cond.substr(0, eq));
  std::istringstream values(cond.substr(eq + 1));
  std::string value;
  // Values compare exactly: "board=a,b" holds when board is a or b, and "board=" never holds.
  while (std::getline(values, value, ','))
    if (value == it->second) return true;
  return false;
}

static void readInto(Profile& profile, const std::string& dir, const std::string& name, int depth) {
  // The top file is depth 0, so a chain of nine files is read; deeper chains, as an include cycle
  // makes, throw.
  if (depth > 8) throw Error("profiles include each other too deeply: " + name);
  std::istringstream lines(readFile(dir + "/" + name + ".profile"));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = name + ".profile:" + std::to_string(number);
    std::string rest;
    std::string word = firstWord(line, &rest);
    if (word.empty() || word[0] == '#') continue;
    if (word == "if") {
      const std::string cond = firstWord(rest, &rest);
      if (!holds(cond, profile.vars, where)) continue;
      word = firstWord(rest, &rest);
      if (word.empty()) throw Error(where + ": 'if' without a line");
    }
    // The condition and directive word were taken unexpanded, so a skipped line may use variables
    // not yet set.
    rest = expand(rest, profile.vars, where);
    if (word == "set") {
      std::string value;
      const std::string var = firstWord(rest, &value);
      if (var.empty()) throw Error(where + ": 'set' needs a name");
      profile.vars[var] = value;
    } else if (word == "include") {
      readInto(profile, dir, rest, depth + 1);
    } else {
      profile.ops.push_back({word, rest, where});
    }
  }
}

Profile loadProfile(const std::string& dir, const std::string& name, const Vars& vars) {
  Profile profile;
  profile.vars = vars;
  readInto(profile, dir, name, 0);
  return profile;
}

}  // namespace vboard
