// Which accelerator the board has: generation, clock rate, capability texts
// and the usage text of -tqa.
#pragma once

#include "tqa/test_manager.h"

// Asks /dev/tqa for its version. 0 (and *out set), -19 when the device
// cannot be opened, -1 when the request fails.
int get_tqa_version(tqa_version* out);

// Reads the accelerator clock rate (Hz) from the clock summary into
// testManager.tqa_clk (0 when unreadable).
void get_tqa_clk_and_ddr_fre();

// Prints the capability text of a generation; -1 (nothing printed) for a
// value outside 1 to 5.
int print_tqa_msg(tqa_version version);

void help_function();
