// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "cli/entries.h"

int hwc_in(int, char**) { return 0; }
