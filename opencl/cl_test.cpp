// Placeholder entry: the command is recognised and dispatched here; its
// work is not built yet.
#include "opencl/cl_test.h"

int CLTest(int, char**) { return 0; }
