// Numbers read from the kernel's and the board's text (clock rates in Hz or
// kHz, percentages), held to the int range the tool keeps them in: a rate
// beyond it reads as the largest int, never as a wrapped or undefined value.
#pragma once

// The decimal integer at the start of `text` (after blanks, with an optional
// sign), held to the int range. False, with *value untouched, when the text
// does not start with one. *end, when given, is set just after the number.
bool scan_int(const char* text, int* value, const char** end = nullptr);

// The same for word `word` (1 for the first) of a line of blank-separated
// words.
bool scan_int_word(const char* line, int word, int* value);
