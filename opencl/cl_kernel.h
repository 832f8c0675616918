// The OpenCL test's program source. Its kernel helloworld resamples the
// rows of an 8-bit picture band by band (bilinear, scaled about each band's
// centre) and adds 0x11 to every byte it writes.
#pragma once

extern const char kernesouce[];
