// The block printed for a rule that matched the log.
#pragma once

#include "logans/log_rules.h"

// Prints the rule's banner, its text and its advice, each part flushed, and
// ends with an empty line.
void print_warning(const LogRule& rule);
