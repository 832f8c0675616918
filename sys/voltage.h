// The board's supply regulators whose names contain "vdd".
#pragma once

#include "common/node.h"

// At most this many regulators are listed; further ones are ignored.
constexpr int kMaxVdd = 255;

struct VddList {
  // The list file's text; the names point into it.
  CText text;
  const char* names[kMaxVdd];
  int count = 0;
};

// Lists /d/regulator into all_vdd.log in the voltage directory and reads the
// names back, in file order. 0, or -1 (count 0) when the file cannot be read.
int voltage_get(VddList* list);

// Splits `text` in place at line feeds into at most kMaxVdd names, skipping
// empty lines.
void split_vdd_names(char* text, VddList* list);

// The -vol command.
int voltage_in(int argc, char** argv);
