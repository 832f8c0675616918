/*
 * Holds the accelerator tests' single shared record. reset_test_manager clears it, and
 * make_crc_table must fill the table before buffer_crc is used. create_buffer_set makes one source
 * and one destination graphic buffer per size code and stores their descriptors at the code's
 * index. size_of_code maps 16, 32 and 64 to 1280x720, 1920x1080 and 3840x2160 at indices 0 to 2.
 */
#include "tqa/test_manager.h"

#include <errno.h>
#include <ui/GraphicBufferMapper.h>

#include <cstdio>
#include <cstring>

_testManager testManager;

const int RESOLUTION_RATIO_TQA1[2] = {16, 32};
const int RESOLUTION_RATIO_TQA2[3] = {16, 32, 64};

namespace {

// Buffer format RGBA 8888 and usage software read/write often + frame buffer.
constexpr int kBufferFormat = 1;
constexpr uint32_t kBufferUsage = 0x1033;

// Makes a new buffer's handle known to the buffer mapper, as the platform
// level requires.
void register_with_mapper(const android::sp<android::GraphicBuffer>& buffer) {
#if ZYM_API_LEVEL == 27
  // The imported handle replaces the buffer's own only when the import returns 0; otherwise the
  // original handle stays.
  buffer_handle_t imported = nullptr;
  if (android::GraphicBufferMapper::get().importBuffer(buffer->handle, &imported) == 0)
    buffer->handle = imported;
#elif ZYM_API_LEVEL == 25
  android::GraphicBufferMapper::get().registerBuffer(buffer->handle);
#else
  (void)buffer;
#endif
}

}  // namespace

SizeCode size_of_code(int code) {
  if (code == 16) return {1280, 720, 0};
  if (code == 32) return {1920, 1080, 1};
  // Every code other than 16 and 32, including 64, falls through to 3840x2160 at index 2.
  return {3840, 2160, 2};
}

void reset_test_manager() {
  for (int i = 0; i < 3; ++i) {
    testManager.buffer_src[i].clear();
    testManager.buffer_dst[i].clear();
    testManager.src_fd[i] = 0;
    testManager.dst_fd[i] = 0;
  }
  testManager.version = TQA_UNKNOWN;
  std::memset(testManager.crc_table, 0, sizeof testManager.crc_table);
  testManager.case_index = 0;
  testManager.verbose = 0;
  testManager.tqa_clk = 0;
}

void make_crc_table() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Uses the reflected CRC-32 polynomial 0xEDB88320, shifting eight times per table entry, once
    // per bit of the byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    testManager.crc_table[n] = c;
  }
}

uint32_t buffer_crc(const void* buffer, long size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t c = 0xFFFFFFFFu;
  // Each byte is xored into the low byte of the running value to pick a table entry, which
  // replaces the byte shifted out; a size of 0 or less returns 0xFFFFFFFF.
  for (long i = 0; i < size; ++i) c = testManager.crc_table[(bytes[i] ^ c) & 0xFF] ^ (c >> 8);
  return c;
}

int create_buffer_set() {
  int status = 0;
  // All three sizes come from the TQA2 list on every generation, so TQA1 boards also get the
  // 3840x2160 pair.
  for (int i = 0; i < 3; ++i) {
    SizeCode size = size_of_code(RESOLUTION_RATIO_TQA2[i]);
    android::sp<android::GraphicBuffer> src =
        new android::GraphicBuffer(size.width, size.height, kBufferFormat, kBufferUsage, "<Unknown>");
    android::sp<android::GraphicBuffer> dst =
        new android::GraphicBuffer(size.width, size.height, kBufferFormat, kBufferUsage, "<Unknown>");
    register_with_mapper(src);
    register_with_mapper(dst);
    if (src->initCheck() != 0) std::printf("GraphicBuffer_src error : %s\n", std::strerror(errno));
    if (dst->initCheck() != 0) std::printf("GraphicBuffer_dst error : %s\n", std::strerror(errno));
    testManager.buffer_src[i] = src;
    testManager.buffer_dst[i] = dst;
    // A failed query is only printed; the buffers and descriptors of later indices are still made.
    status = testManager.tqa->VnTqaGetBufferFd(src->handle, &testManager.src_fd[i]);
    if (status != 0)
      std::printf("tqaGetsrcFd fail : %s,hnd=%p \n", std::strerror(errno), static_cast<const void*>(src->handle));
    status = testManager.tqa->VnTqaGetBufferFd(dst->handle, &testManager.dst_fd[i]);
    if (status != 0)
      std::printf("tqaGetdstFd error : %s,hnd=%p\n", std::strerror(errno), static_cast<const void*>(dst->handle));
  }
  return status;
}
