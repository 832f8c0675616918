#include "logans/log_pieces.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

LogPieces::LogPieces(size_t stride, size_t overlap)
    : stride_(stride),
      overlap_(overlap),
      capacity_(stride + overlap),
      buffer_(static_cast<char*>(std::malloc(capacity_))),
      data_(buffer_) {}

LogPieces::~LogPieces() {
  unmap();
  std::free(buffer_);
}

void LogPieces::unmap() {
  if (map_ != nullptr) munmap(map_, map_bytes_);
  map_ = nullptr;
}

// Maps the next piece of the file's mapped part: the bytes the piece repeats
// and up to `stride` new ones. False when there are none left, or the file
// cannot be mapped there.
bool LogPieces::map_next(int fd) {
  if (mapped_to_ >= mapped_size_) return false;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t begin = mapped_to_ - std::min(overlap_, mapped_to_);
  const size_t end = mapped_to_ + std::min(stride_, mapped_size_ - mapped_to_);
  const size_t aligned = begin / page * page;
  void* map = mmap(nullptr, end - aligned, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(aligned));
  if (map == MAP_FAILED) return false;
  unmap();
  map_ = map;
  map_bytes_ = end - aligned;
  data_ = static_cast<const char*>(map) + (begin - aligned);
  size_ = end - begin;
  mapped_to_ = end;
  return true;
}

LogPieces::Next LogPieces::next(int fd) {
  if (at_end_) return Next::kEnd;
  if (first_) {
    struct stat st;
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    mapping_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && offset >= 0 && st.st_size > offset;
    if (mapping_) {
      mapped_to_ = static_cast<size_t>(offset);
      mapped_size_ = static_cast<size_t>(st.st_size);
    }
  }
  if (mapping_) {
    if (map_next(fd)) {
      first_ = false;
      return Next::kPiece;
    }
    // Past the mapped part (or where it cannot be mapped), the file is read
    // from where the last piece ended, repeating that piece's end.
    mapping_ = false;
    if (!first_) {
      const size_t kept = std::min(overlap_, size_);
      std::memcpy(buffer_, data_ + size_ - kept, kept);
      size_ = kept;
    }
    unmap();
    data_ = buffer_;
    if (lseek(fd, static_cast<off_t>(mapped_to_), SEEK_SET) < 0) return Next::kError;
  }
  size_t kept = 0;
  if (!first_) {
    kept = std::min(overlap_, size_);
    std::memmove(buffer_, buffer_ + size_ - kept, kept);
  }
  first_ = false;
  size_ = kept;
  // A pipe gives what its writer has written so far: only the end of the
  // file ends a piece early.
  while (size_ < capacity_) {
    ssize_t n = ::read(fd, buffer_ + size_, capacity_ - size_);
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
