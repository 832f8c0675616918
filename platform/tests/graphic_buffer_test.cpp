// The host allocator's graphic buffers: layout, shared memory behind the
// native handle, locking and lifetime.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>

#include <ui/GraphicBuffer.h>
#include <ui/GraphicBufferMapper.h>

namespace {

using android::GraphicBuffer;
using android::sp;

TEST(GraphicBuffer, LayoutOfEachFormat) {
  struct Case {
    uint32_t width, height;
    int32_t format;
    uint32_t stride;
    off_t size;
  };
  // Every expected stride is the width rounded up to a multiple of 16 (100 to 112, 600 to 608);
  // sizes count 4 bytes per pixel for format 1, 2 for format 4, and for the multi-plane formats a
  // full plane plus smaller planes whose rows round up, as 5 rows giving 3.
  static const Case kCases[] = {
      {100, 10, 1, 112, 112 * 10 * 4},
      {3840, 2160, 1, 3840, 3840 * 2160 * 4},
      {20, 3, 4, 32, 32 * 3 * 2},
      {608, 480, 0x32315659, 608, 608 * 480 + 2 * 304 * 240},
      {600, 5, 0x32315659, 608, 608 * 5 + 2 * 304 * 3},
      {16, 4, 0x11, 16, 16 * 4 + 16 * 2},
  };
  for (const Case& c : kCases) {
    sp<GraphicBuffer> buffer = new GraphicBuffer(c.width, c.height, c.format, 0x1033);
    ASSERT_EQ(buffer->initCheck(), android::NO_ERROR) << c.width << "x" << c.height;
    EXPECT_EQ(buffer->getStride(), c.stride);
    EXPECT_EQ(buffer->getWidth(), c.width);
    EXPECT_EQ(buffer->getPixelFormat(), c.format);
    ASSERT_EQ(buffer->handle->numFds, 1);
    struct stat st;
    ASSERT_EQ(fstat(buffer->handle->data[0], &st), 0);
    EXPECT_EQ(st.st_size, c.size) << c.width << "x" << c.height;
    // The handle's ints follow its one descriptor, so data[1 + 5] is its sixth int, which must
    // hold the same byte size.
    EXPECT_EQ(buffer->handle->data[1 + 5], c.size);
  }
}

TEST(GraphicBuffer, RefusesUnknownFormatsAndEmptySizes) {
  // Each pair is (format, width): one unknown format code, then a zero width.
  for (auto dims : {std::pair<int32_t, uint32_t>{0x7777, 8}, {1, 0}}) {
    sp<GraphicBuffer> buffer = new GraphicBuffer(dims.second, 8, dims.first, 0x30);
    EXPECT_EQ(buffer->initCheck(), android::BAD_VALUE);
    void* pixels = nullptr;
    // A buffer that failed to build must refuse lock and leave the out pointer null.
    EXPECT_NE(buffer->lock(0x30, &pixels), android::NO_ERROR);
    EXPECT_EQ(pixels, nullptr);
  }
}

TEST(GraphicBuffer, PixelsWrittenUnderLockAreSeenThroughTheHandle) {
  sp<GraphicBuffer> buffer = new GraphicBuffer(64, 4, 1, 0x1033);
  ASSERT_EQ(buffer->initCheck(), android::NO_ERROR);
  void* pixels = nullptr;
  ASSERT_EQ(buffer->lock(0x30, &pixels), android::NO_ERROR);
  // Locks don't nest: a second lock, like a second unlock, is refused.
  EXPECT_EQ(buffer->lock(0x30, &pixels), android::INVALID_OPERATION);
  auto* rows = static_cast<uint32_t*>(pixels);
  // Last pixel of row 3, indexed by stride rather than width.
  rows[3 * buffer->getStride() + 63] = 0xA1B2C3D4;
  ASSERT_EQ(buffer->unlock(), android::NO_ERROR);
  EXPECT_EQ(buffer->unlock(), android::INVALID_OPERATION);

  // What another library sees when it maps the handle's descriptor.
  buffer_handle_t imported = nullptr;
  ASSERT_EQ(android::GraphicBufferMapper::get().importBuffer(buffer->handle, &imported), 0);
  // Stride times 4 rows times 4 bytes per pixel: the whole image.
  size_t size = size_t(buffer->getStride()) * 4 * 4;
  void* other = mmap(nullptr, size, PROT_READ, MAP_SHARED, imported->data[0], 0);
  ASSERT_NE(other, MAP_FAILED);
  EXPECT_EQ(static_cast<uint32_t*>(other)[3 * buffer->getStride() + 63], 0xA1B2C3D4u);
  munmap(other, size);
  // The GraphicBuffer object is itself its native buffer.
  EXPECT_EQ(static_cast<ANativeWindowBuffer*>(buffer.get()), buffer->getNativeBuffer());
}

TEST(GraphicBuffer, DescriptorClosesWithTheLastReference) {
  sp<GraphicBuffer> buffer = new GraphicBuffer(8, 8, 1, 0x1033);
  int fd = buffer->handle->data[0];
  sp<GraphicBuffer> second = buffer;
  buffer.clear();
  // The descriptor stays open while any reference remains and closes with the last one; F_GETFD
  // returns -1 on a closed descriptor.
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  second = nullptr;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
