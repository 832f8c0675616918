// Reading a log in pieces of bounded size that overlap.
#pragma once

#include <cstddef>

// Each piece repeats the last `overlap` bytes of the one before and adds up
// to `stride` new ones, so that a text of at most overlap + 1 bytes that
// begins within a piece's first `stride` bytes lies whole in that piece.
// One buffer serves every piece. Files without a length (pipes, /proc
// files, terminals) are read to their end like any other.
class LogPieces {
 public:
  LogPieces(size_t stride, size_t overlap);
  ~LogPieces();
  LogPieces(const LogPieces&) = delete;
  LogPieces& operator=(const LogPieces&) = delete;

  // False when the buffer could not be had.
  bool ready() const { return data_ != nullptr; }
  size_t capacity() const { return capacity_; }

  enum class Next { kPiece, kEnd, kError };
  // Reads the next piece from the file; kEnd once the file has no byte that
  // an earlier piece did not hold (an empty file has no piece), kError when
  // reading fails (errno tells why).
  Next next(int fd);

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  size_t overlap_;
  size_t capacity_;
  char* data_;
  size_t size_ = 0;
  bool first_ = true;
  bool at_end_ = false;
};
