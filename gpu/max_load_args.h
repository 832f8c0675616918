// The words after -gpu max-load, max-load-bg and perf.
#pragma once

struct MaxLoadArgs {
  int runtime = 0;   // seconds, 0 = no limit
  int scantime = 0;  // seconds between frequency steps, 0 = no scanning
};

// Reads the extra word (a run time, or "-scan-freq" with an optional
// interval as the fifth word) and prints what was set.
MaxLoadArgs parse_max_load_args(const char* word, int argc, char** argv);
