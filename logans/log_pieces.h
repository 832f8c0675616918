// Reading a log in pieces of bounded size that overlap.
#pragma once

#include <cstddef>

// Each piece repeats the last `overlap` bytes of the one before and adds up
// to `stride` new ones, so that a text of at most overlap + 1 bytes that
// begins within a piece's first `stride` bytes lies whole in that piece.
// A regular file is mapped piece by piece, from its offset to its size when
// first read (no copy, and one piece mapped at a time), and read on from
// there; other files (pipes, /proc files, terminals) are read to their end
// into one buffer that serves every piece. A mapped file that shrinks
// meanwhile raises SIGBUS where a piece's missing bytes are touched, as a
// disk that fails to read them does: the reader of the pieces must take it
// as a read error.
class LogPieces {
 public:
  LogPieces(size_t stride, size_t overlap);
  ~LogPieces();
  LogPieces(const LogPieces&) = delete;
  LogPieces& operator=(const LogPieces&) = delete;

  // False when the buffer could not be had.
  bool ready() const { return buffer_ != nullptr; }
  size_t capacity() const { return capacity_; }

  enum class Next { kPiece, kEnd, kError };
  // Reads the next piece from the file; kEnd once the file has no byte that
  // an earlier piece did not hold (an empty file has no piece), kError when
  // reading fails (errno tells why).
  Next next(int fd);

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  bool map_next(int fd);
  void unmap();

  size_t stride_;
  size_t overlap_;
  size_t capacity_;
  char* buffer_;
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool first_ = true;
  bool at_end_ = false;
  // The mapped part of a regular file: its size when first read, where the
  // next piece's new bytes start, and the current piece's mapping.
  bool mapping_ = false;
  size_t mapped_size_ = 0;
  size_t mapped_to_ = 0;
  void* map_ = nullptr;
  size_t map_bytes_ = 0;
};
