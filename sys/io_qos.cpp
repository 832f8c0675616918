// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "cli/entries.h"

int io_qos(int, char**) { return 0; }
