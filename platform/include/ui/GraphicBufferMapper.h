// The process's buffer mapper: makes buffer handles usable in this process.
#pragma once

#include <cutils/native_handle.h>
#include <utils/Errors.h>

namespace android {

class GraphicBufferMapper {
 public:
  static GraphicBufferMapper& get();

  // Platform level 27: gives the handle this process uses for rawHandle.
  status_t importBuffer(buffer_handle_t rawHandle, buffer_handle_t* outHandle);
  // Platform level 25: registers the handle with this process.
  status_t registerBuffer(buffer_handle_t handle);

 private:
  GraphicBufferMapper() = default;
};

}  // namespace android
