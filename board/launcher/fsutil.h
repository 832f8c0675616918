// Small file-system helpers shared by tree creation, faults and the view.
#pragma once

#include <string>
#include <sys/types.h>

namespace vboard {

// Creates the directory and its missing parents.
void makeDirs(const std::string& path);

// Writes the whole file (creating its parent directories), with this mode.
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644);

// Reads the whole file; throws when it cannot be read.
std::string readFile(const std::string& path);

// True when something (file, directory, link, even a dangling one) is there.
bool present(const std::string& path);

// Makes sure a file mount point exists (an empty file); an existing entry is
// left as it is. Directory mount points use makeDirs.
void ensureFile(const std::string& path);

// Writes all of it to the descriptor (retrying short writes and EINTR,
// waiting while a non-blocking descriptor is full); false on an error.
bool writeAll(int fd, const char* data, size_t size);
inline bool writeAll(int fd, const std::string& data) { return writeAll(fd, data.data(), data.size()); }

}  // namespace vboard
