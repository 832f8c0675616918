// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "gpu/gpu_tests.h"

int Gles11Test(int, char**) { return 0; }
