#include "logans/log_pieces.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

LogPieces::LogPieces(size_t stride, size_t overlap)
    : overlap_(overlap),
      capacity_(stride + overlap),
      data_(static_cast<char*>(std::malloc(capacity_))) {}

LogPieces::~LogPieces() { std::free(data_); }

LogPieces::Next LogPieces::next(int fd) {
  if (at_end_) return Next::kEnd;
  size_t kept = 0;
  if (!first_) {
    kept = overlap_ < size_ ? overlap_ : size_;
    std::memmove(data_, data_ + size_ - kept, kept);
  }
  first_ = false;
  size_ = kept;
  // A pipe gives what its writer has written so far: only the end of the
  // file ends a piece early.
  while (size_ < capacity_) {
    ssize_t n = ::read(fd, data_ + size_, capacity_ - size_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Next::kError;
    if (n == 0) {
      at_end_ = true;
      break;
    }
    size_ += static_cast<size_t>(n);
  }
  return size_ > kept ? Next::kPiece : Next::kEnd;
}
