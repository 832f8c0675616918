// Host allocator: every buffer is a memfd, mapped shared for the CPU and
// named by a native handle that carries the descriptor.
#include <ui/GraphicBuffer.h>

#include <hardware/gralloc_handle.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#include "buffer_layout.h"

namespace android {

// The ANativeWindowBuffer fields are set before any check, so even a failed buffer reports the
// requested size, format and usage; status_ tells whether it holds memory.
GraphicBuffer::GraphicBuffer(uint32_t inWidth, uint32_t inHeight, PixelFormat inFormat,
                             uint32_t inUsage, std::string requestorName)
    : ANativeWindowBuffer{}, name_(std::move(requestorName)) {
  width = static_cast<int>(inWidth);
  height = static_cast<int>(inHeight);
  format = inFormat;
  usage = inUsage;
  BufferLayout layout;
  // When buffer_layout rejects the request, no descriptor, mapping or handle is created.
  if (!buffer_layout(inWidth, inHeight, inFormat, &layout)) {
    status_ = BAD_VALUE;
    return;
  }
  int fd = memfd_create(name_.c_str(), MFD_CLOEXEC);
  // The memfd is sized to the layout before mapping; on failure it is closed only if it was
  // opened.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(layout.size)) != 0) {
    if (fd >= 0) close(fd);
    status_ = NO_MEMORY;
    return;
  }
  void* pixels = mmap(nullptr, layout.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  owned_ = native_handle_create(kGrallocHandleFdCount, GRALLOC_HANDLE_INT_COUNT);
  // Either failure undoes every earlier step (mapping, handle, descriptor), so a failed buffer
  // owns nothing.
  if (pixels == MAP_FAILED || owned_ == nullptr) {
    if (pixels != MAP_FAILED) munmap(pixels, layout.size);
    native_handle_delete(owned_);
    owned_ = nullptr;
    close(fd);
    status_ = NO_MEMORY;
    return;
  }
  pixels_ = pixels;
  size_ = layout.size;
  stride = static_cast<int>(layout.stride);
  // The handle's ints follow its descriptors in data, hence the offset by kGrallocHandleFdCount.
  int* ints = owned_->data + kGrallocHandleFdCount;
  // The descriptor moves into the handle; from here native_handle_close in the destructor closes
  // it.
  owned_->data[0] = fd;
  ints[GRALLOC_HANDLE_WIDTH] = width;
  ints[GRALLOC_HANDLE_HEIGHT] = height;
  ints[GRALLOC_HANDLE_STRIDE] = stride;
  ints[GRALLOC_HANDLE_FORMAT] = format;
  ints[GRALLOC_HANDLE_USAGE] = static_cast<int>(inUsage);
  ints[GRALLOC_HANDLE_SIZE] = static_cast<int>(layout.size);
  handle = owned_;
  status_ = NO_ERROR;
}

GraphicBuffer::~GraphicBuffer() {
  if (pixels_ != nullptr) munmap(pixels_, size_);
  if (owned_ != nullptr) {
    native_handle_close(owned_);
    native_handle_delete(owned_);
  }
}

// The usage argument is ignored and the address is the shared mapping itself; a second lock before
// unlock fails with INVALID_OPERATION.
status_t GraphicBuffer::lock(uint32_t, void** vaddr) {
  if (vaddr == nullptr) return BAD_VALUE;
  if (status_ != NO_ERROR) return status_;
  if (locked_) return INVALID_OPERATION;
  locked_ = true;
  *vaddr = pixels_;
  return NO_ERROR;
}

// Only the lock flag changes; the mapping stays in place until the buffer is destroyed.
status_t GraphicBuffer::unlock() {
  if (!locked_) return INVALID_OPERATION;
  locked_ = false;
  return NO_ERROR;
}

ANativeWindowBuffer* GraphicBuffer::getNativeBuffer() const {
  return const_cast<GraphicBuffer*>(this);
}

}  // namespace android
