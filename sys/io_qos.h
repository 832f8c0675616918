// The -io-qos command's word rules.
#pragma once

// Value of an io or priority number word: 0 for an empty word, -1 when any
// character is not a decimal digit, else its value (numbers beyond the int
// range stay at the largest int).
int qos_number(const char* word);

// The -io-qos command.
int io_qos(int argc, char** argv);
