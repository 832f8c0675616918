/*
 * Parses an available-frequencies node into numbers and picks one entry by level through a
 * position table for each domain. The devfreq table's kLowest entry makes level 0 scan for the
 * lowest non-zero value. A position past the end of the list gives 0.
 */
#include "sys/freq_level.h"

#include <cstdlib>

namespace {

// Position of the entry each level selects; kLowest asks for the scan.
constexpr int kLowest = -1;
static const int kDevfreqPosition[] = {kLowest, 1, 2, 0};
static const int kCpufreqPosition[] = {0, 1, 2, 3};

// How many leading entries the lowest-value scan looks at.
constexpr size_t kLowestScanCount = 7;

unsigned long entry_at(const std::vector<unsigned long>& entries, size_t position) {
  return position < entries.size() ? entries[position] : 0;
}

template <size_t N>
int position_for(const int (&positions)[N], int level) {
  // Negative or too-large levels use position 0, the first entry.
  return level >= 0 && static_cast<size_t>(level) < N ? positions[level] : 0;
}

unsigned long lowest_non_zero(const std::vector<unsigned long>& entries) {
  // Seeded with the first entry even when it is 0: 500 0 300 gives 300, but 0 300 200 gives 0.
  unsigned long lowest = entry_at(entries, 0);
  for (size_t i = 1; i < kLowestScanCount && i < entries.size(); ++i)
    if (entries[i] != 0 && entries[i] < lowest) lowest = entries[i];
  return lowest;
}

}  // namespace

std::vector<unsigned long> freq_entries(const char* text) {
  std::vector<unsigned long> entries;
  const char* p = text;
  for (;;) {
    char* end = nullptr;
    unsigned long value = std::strtoul(p, &end, 10);
    // Parsing a word with no digits, or reaching the end of the text, ends the list.
    if (end == p) break;
    entries.push_back(value);
    p = end;
  }
  return entries;
}

unsigned long devfreq_level_value(const std::vector<unsigned long>& entries, int level) {
  int position = position_for(kDevfreqPosition, level);
  return position == kLowest ? lowest_non_zero(entries) : entry_at(entries, position);
}

unsigned long cpufreq_level_value(const std::vector<unsigned long>& entries, int level) {
  return entry_at(entries, position_for(kCpufreqPosition, level));
}
