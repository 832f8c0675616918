// -sys-set: CPU, GPU and DDR frequency and thermal control.
#pragma once

#include "common/command_codes.h"

// Runs one -sys-set operation (CMD_SYS_SET_PERF to CMD_SYS_SET_CPU_LOW_ALONE)
// and prints the status report; -1 with "Invalid operatation " for any
// other code.
int sys_set(_dn_code code);
