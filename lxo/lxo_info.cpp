#include "lxo/lxo_info.h"

// The dump is not built yet.
void dump_lxo_info() {}
