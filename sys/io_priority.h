// Bus priorities of the memory masters of the board's platform (looked up
// by the caller): reading every priority
// register into the dump directory, translating the readings into priority
// numbers and setting one master's register, all through the board's `io`
// tool.
#pragma once

#include <string>
#include <vector>

#include "common/platform_lookup.h"

// Forces ("on") or releases ("auto") the runtime power management of every
// master that has a platform device.
void power_ctl_modules(const Platform& platform, const char* word);

// Writes priority p (0 to 3) into both fields of master io's register and
// prints "io_qos set SUCCESS !!!", or the failure when the io tool failed
// (or is missing).
void io_qos_set(const Platform& platform, int io, int p);

// Reads every master's register into io_priority.txt and translates it;
// 0, -1 when /dev/mem cannot be opened, or kListingNotWritten (with a line
// saying why) when the two listing files cannot be written, or the
// translated one not in full: then it must not be shown.
int get_io_priority(const Platform& platform);
constexpr int kListingNotWritten = -2;

// Reads the priorities and shows the translated listing, unless it could
// not be written; `between` is printed after the reading.
void show_io_priority(const Platform& platform, const char* between);

// Builds translate_io_priority.txt from io_priority.txt; false (with a line
// saying why) when it could not: the readings cannot be read, or the
// translated listing could not be written in full.
bool translate_io_priority(const Platform& platform);

// The priority found in one master's entry of io_priority.txt (its label,
// its name, then what `io` printed: the address and the register value in
// hexadecimal), or -1 when the entry holds no value.
int reading_priority(const std::string& entry);

// Splits the text of io_priority.txt into `count` entries, one per master
// in order: each starts at the master's label "[i]:" and ends before the
// next label, so a reading that printed nothing (and so no line feed
// either) does not shift the entries after it. Missing entries are empty.
std::vector<std::string> split_readings(const std::string& text, int count);

// True when /dev/mem can be opened for reading.
bool dev_mem_readable();
