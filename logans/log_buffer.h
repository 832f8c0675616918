// A whole log file in memory: one buffer of the file's size.
#pragma once

#include <cstddef>
#include <cstdio>

class LogBuffer {
 public:
  LogBuffer() = default;
  ~LogBuffer();
  LogBuffer(const LogBuffer&) = delete;
  LogBuffer& operator=(const LogBuffer&) = delete;

  // Reads `length` bytes of the open file from its start. False when the
  // memory cannot be had. A file that shrank meanwhile gives fewer bytes.
  bool read(FILE* f, size_t length);

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
};
