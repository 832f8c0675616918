// Stepping the GPU through its available frequencies through its devfreq
// nodes, one step a call.
#pragma once

#include <vector>

// Sets the next frequency of the list (built at the first call), wrapping
// to the first after the last.
void scan_gpu_freq();

// Reads the GPU's available frequencies (through sysSet/gpu_freq.log) into
// the list; 0, or -1 when the file cannot be read into memory.
int get_gpu_freq_all();

// The numbers at the start of text, separated by single characters; stops
// at the end of the text or at the first word that is not a number.
std::vector<int> parse_freq_list(const char* text, long length);
