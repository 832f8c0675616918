// -ext: runs a probe tool from the working directory's ext folder.
#pragma once

int extern_apply(int argc, char** argv);
