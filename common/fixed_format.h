// Bounded printf-style formatting into the tool's fixed-size buffers.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into buf (size bytes). Returns true when the whole text fits.
// When it does not, prints a refusal naming `what` (such as "shell line" or
// "path") on standard output and returns false: the caller must not use the
// cut-off text.
bool fixed_format(char* buf, size_t size, const char* what, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
bool fixed_vformat(char* buf, size_t size, const char* what, const char* fmt, va_list args)
    __attribute__((format(printf, 4, 0)));
