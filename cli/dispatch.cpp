#include "cli/dispatch.h"

#include "cli/commands.h"

namespace {

// Whether a sub-word serves the code: its own, or with kLevel one of its
// levels, plain or -alone.
bool serves(const SubWord& sub, _dn_code code) {
  if (!(sub.needs & kLevel)) return code == sub.code;
  for (const Level& level : kLevels) {
    if (code == sub.code + level.offset || code == sub.code + kAloneOffset + level.offset) return true;
  }
  return false;
}

Handler handler_of(_dn_code code) {
  for (int i = 0; i < kCommandCount; ++i) {
    const Command& command = kCommands[i];
    if (command.subWords == nullptr) {
      if (command.code == code) return command.run;
      continue;
    }
    for (const SubWord* sub = command.subWords; sub->word != nullptr; ++sub)
      if (serves(*sub, code)) return sub->run;
  }
  return nullptr;
}

}  // namespace

void dispatch(_dn_code code, int argc, char** argv, const char* word) {
  Handler run = handler_of(code);
  if (run != nullptr) run(code, argc, argv, word);
}
