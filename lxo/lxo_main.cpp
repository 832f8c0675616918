// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "lxo/lxo_main.h"

int lxo_main(int, char**) { return 0; }
