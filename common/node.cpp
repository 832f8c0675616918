#include "common/node.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/numbers.h"
#include "common/restore_on_stop.h"

namespace {

// Reads `length` bytes from the start of an open file into a new
// zero-terminated buffer; nullptr when the memory cannot be had.
char* read_from_start(FILE* f, long length) {
  char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
  if (buf == nullptr) return nullptr;
  std::fseek(f, 0, SEEK_SET);
  size_t got = std::fread(buf, 1, static_cast<size_t>(length), f);
  buf[got] = '\0';
  return buf;
}

// Opens a regular file for reading; nullptr for anything else. A directory
// opens as a file too, with an end offset of 2^63-1: never size a buffer
// by that.
FILE* open_regular(const char* path) {
  FILE* f = std::fopen(path, "rb");
  struct stat st;
  if (f != nullptr && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

char* catFromNode(const char* path, int size, bool verbose) {
  FILE* f = open_regular(path);
  if (f == nullptr) {
    if (verbose) std::printf("Could not open file : %s \n", path);
    return nullptr;
  }
  long length = file_length(f);
  if (length == 0) length = size;
  if (length <= 0) {
    if (verbose) std::printf("Could not read file:%s because size:%d\n", path, 0);
    std::fclose(f);
    return nullptr;
  }
  char* buf = read_from_start(f, length);
  if (buf == nullptr && verbose) std::printf("error malloc size=%d fail\n", static_cast<int>(length));
  std::fclose(f);
  return buf;
}

bool read_node_int(const char* path, bool verbose, int* value) {
  CText text(catFromNode(path, 0, verbose));
  if (!text) return false;
  scan_int(text.get(), value);
  return true;
}

long file_length(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  long length = std::ftell(f);
  return length > 0 ? length : 0;
}

int echoToNode(const char* value, const char* path) {
  if (value == nullptr || value[0] == '\0') {
    std::printf("Could not write value : %s \n", value == nullptr ? "" : value);
    return -1;
  }
  keep_node(path);
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::printf("Could not open file : %s \n", path);
    return -1;
  }
  size_t length = std::strlen(value);
  bool written = std::fwrite(value, 1, length, f) == length;
  // A node refuses a value (an unknown governor, say) only when the data
  // reaches it at close: report that too rather than pretend it worked.
  if (std::fclose(f) != 0 || !written) {
    std::printf("Could not write value : %s \n", value);
    return -1;
  }
  return 0;
}

WholeFile read_whole_file(const char* path) {
  FILE* f = open_regular(path);
  if (f == nullptr) {
    std::printf("The file=%s cann't open \n", path);
    return {WholeFile::kCannotOpen, nullptr, 0};
  }
  long length = file_length(f);
  CText text(read_from_start(f, length));
  std::fclose(f);
  if (!text) {
    std::printf("error malloc size=%d fail\n", static_cast<int>(length));
    return {WholeFile::kNoMemory, nullptr, length};
  }
  return {WholeFile::kRead, std::move(text), length};
}
