// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "gpu/gpu_tests.h"

int Gles30Test(int, char**) { return 0; }
