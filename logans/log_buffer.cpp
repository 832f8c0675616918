#include "logans/log_buffer.h"

#include <sys/mman.h>

// Logs run to hundreds of megabytes. Taken straight from the kernel, and in
// huge pages where it can, such a buffer costs a few hundred page faults
// instead of tens of thousands, which would take longer than the search.
bool LogBuffer::read(FILE* f, size_t length) {
  capacity_ = length > 0 ? length : 1;
  void* memory = mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    capacity_ = 0;
    return false;
  }
  madvise(memory, capacity_, MADV_HUGEPAGE);
  data_ = static_cast<char*>(memory);
  std::fseek(f, 0, SEEK_SET);
  size_ = std::fread(data_, 1, length, f);
  return true;
}

LogBuffer::~LogBuffer() {
  if (data_ != nullptr) munmap(data_, capacity_);
}
