// The window (-w) and buffer (-f) arguments of the display test.
#pragma once

#include <cstdint>

#include "lxo/lxo_config.h"

// A decimal number as strtoul reads it, saturated to 32 bits as on the
// board's 32-bit ABI; *end is set past it.
uint32_t read_u32(const char* text, char** end);

// <win_id>@<crtc_id>:<left>,<top>,<w>,<h>:<left>,<top>,<w>,<h>[#zpos][@<format>]
// 0, or -22 for a syntax error, an unknown format or a source position or
// size beyond 65535 (the 16.16 values of the commit are 32-bit).
int parse_win(win_cfg* window, const char* text);

// <w>x<h>[@<format>][#<file_path>]
// 0, or -22 for a syntax error, an unknown format or a path too long.
int parse_file(file_cfg* buffer, const char* text);
