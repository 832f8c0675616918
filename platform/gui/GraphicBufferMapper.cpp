// Host buffer mapper: the host allocator's handles already carry a
// descriptor that this process can map, so they are used as they are. On a
// virtual board each call is recorded (/vboard/mapper), so that a test sees
// which of the two calls the tool's platform level makes.
#include <ui/GraphicBufferMapper.h>

#include "../board_store.h"

namespace android {

GraphicBufferMapper& GraphicBufferMapper::get() {
  static GraphicBufferMapper mapper;
  return mapper;
}

status_t GraphicBufferMapper::importBuffer(buffer_handle_t rawHandle, buffer_handle_t* outHandle) {
  if (rawHandle == nullptr || outHandle == nullptr) return BAD_VALUE;
  board_store::record(board_store::kMapperFile, "importBuffer");
  *outHandle = rawHandle;
  return NO_ERROR;
}

status_t GraphicBufferMapper::registerBuffer(buffer_handle_t handle) {
  if (handle == nullptr) return BAD_VALUE;
  board_store::record(board_store::kMapperFile, "registerBuffer");
  return NO_ERROR;
}

}  // namespace android
