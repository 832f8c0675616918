// The display controller test's entry function.
#pragma once

int lxo_main(int argc, char** argv);
