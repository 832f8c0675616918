// Host buffer mapper: the host allocator's handles already carry a
// descriptor that this process can map, so they are used as they are.
#include <ui/GraphicBufferMapper.h>

namespace android {

GraphicBufferMapper& GraphicBufferMapper::get() {
  static GraphicBufferMapper mapper;
  return mapper;
}

status_t GraphicBufferMapper::importBuffer(buffer_handle_t rawHandle, buffer_handle_t* outHandle) {
  if (rawHandle == nullptr || outHandle == nullptr) return BAD_VALUE;
  *outHandle = rawHandle;
  return NO_ERROR;
}

status_t GraphicBufferMapper::registerBuffer(buffer_handle_t handle) {
  return handle == nullptr ? BAD_VALUE : NO_ERROR;
}

}  // namespace android
