// Chip profiles: text files under board/profiles that describe a board.
//
// A profile is read line by line. Blank lines and lines starting with '#' are
// ignored; ${name} anywhere in a line is replaced by the variable's value
// (an unknown name is an error). Three directives are handled while reading:
//   set NAME VALUE...        defines a variable
//   include FILE             reads another profile of the same directory
//   if NAME=V1[,V2...] LINE  keeps LINE only when the variable has one of
//                            the values
// Every other line is an operation on the board tree (see tree.h), kept in
// order with its location for error messages.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vboard {

using Vars = std::map<std::string, std::string>;

struct Op {
  std::string directive;  // first word
  std::string args;       // rest of the line, variables expanded
  std::string where;      // "file:line"
};

struct Profile {
  Vars vars;
  std::vector<Op> ops;
};

// Reads DIR/NAME.profile with the given variables already defined.
Profile loadProfile(const std::string& dir, const std::string& name, const Vars& vars);

// Replaces every ${name} of the text by its value; `where` names the text in
// the error for an unknown variable.
std::string expand(const std::string& text, const Vars& vars, const std::string& where);

// Splits off the first whitespace-separated word; `rest` gets the remainder
// without its leading blanks.
std::string firstWord(const std::string& line, std::string* rest);

}  // namespace vboard
