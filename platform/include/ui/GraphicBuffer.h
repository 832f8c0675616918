// A graphic buffer from the platform's allocator: CPU-writable pixels that
// the GPU and the 2D accelerator can read.
//
// Host allocator: the pixels live in a memfd mapped shared; `handle` is a
// native handle laid out as hardware/gralloc_handle.h says. Rows are
// getStride() pixels apart.
#pragma once

#include <nativebase/nativebase.h>
#include <ui/PixelFormat.h>
#include <utils/Errors.h>
#include <utils/RefBase.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace android {

class GraphicBuffer : public ANativeWindowBuffer, public RefBase {
 public:
  GraphicBuffer(uint32_t width, uint32_t height, PixelFormat format, uint32_t usage,
                std::string requestorName = "<Unknown>");

  // NO_ERROR when the buffer exists.
  status_t initCheck() const { return status_; }

  uint32_t getWidth() const { return static_cast<uint32_t>(width); }
  uint32_t getHeight() const { return static_cast<uint32_t>(height); }
  uint32_t getStride() const { return static_cast<uint32_t>(stride); }
  uint64_t getUsage() const { return usage; }
  PixelFormat getPixelFormat() const { return format; }
  const std::string& getRequestorName() const { return name_; }

  // Gives the CPU address of the buffer's first byte, valid until unlock().
  status_t lock(uint32_t inUsage, void** vaddr);
  status_t unlock();

  ANativeWindowBuffer* getNativeBuffer() const;

 private:
  ~GraphicBuffer() override;

  status_t status_ = NO_INIT;
  std::string name_;
  native_handle_t* owned_ = nullptr;
  void* pixels_ = nullptr;
  size_t size_ = 0;
  bool locked_ = false;
};

}  // namespace android
