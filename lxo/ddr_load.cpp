#include "lxo/ddr_load.h"

// The copy loop is not built yet: the load starts nothing.
int improve_system_DDR_load_by_tqa(pthread_t*, const uint32_t*) { return 0; }

