// The OpenCL test's entry function.
#pragma once

int CLTest(int argc, char** argv);
