// The accelerator commands' entry function.
#pragma once

int tqa_test(int argc, char** argv);
