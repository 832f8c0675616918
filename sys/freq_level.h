// Choosing a fixed frequency from a node's list of available frequencies.
#pragma once

#include <vector>

// The whitespace-separated decimal entries of an available-frequencies node.
std::vector<unsigned long> freq_entries(const char* text);

// Entry for a GPU or DDR (devfreq) level: 0 is the lowest non-zero value of
// the first seven entries, 1 and 2 the second and third entry, anything else
// the first. A position past the end of the list gives 0.
unsigned long devfreq_level_value(const std::vector<unsigned long>& entries, int level);

// Entry for a CPU (cpufreq) level: levels 0 to 3 are the first to fourth
// entry, anything else the first. A position past the end gives 0.
unsigned long cpufreq_level_value(const std::vector<unsigned long>& entries, int level);
