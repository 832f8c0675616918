// The 2D raster accelerator library (libtqa): the blit record and the
// library object through which every blit goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include <utils/Singleton.h>

struct native_handle;

// Rotation codes of tqa_info.rotation.
enum {
  TQA_FLIP_H = 1,
  TQA_FLIP_V = 2,
  TQA_ROT180 = 3,
  TQA_ROT90 = 4,
  TQA_ROT270 = 7,
};

struct tqa_rect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t width_stride;   // width of the whole image, pixels
  int32_t height_stride;  // height of the whole image, pixels
  int32_t format;         // pixel-format code
};

// The blit description: 604 bytes of little-endian 32-bit words. Callers
// zero it and set only the named fields.
struct tqa_info {
  int32_t fd;            // buffer descriptor, 0 when given by address
  uint32_t address;      // CPU address of the image, 0 when fd is given
  uint32_t address_hi;   // upper half of the address where pointers have
                         // 64 bits; always 0 on the board's 32-bit ABI
  uint32_t reserved0[2];
  tqa_rect rect;
  uint32_t reserved1;
  uint32_t blend;        // blend mode word (source record only)
  uint32_t reserved2;
  uint32_t rotation;     // rotation code (source record only)
  uint32_t reserved3[2];
  uint32_t flag;         // always 1
  uint8_t reserved4[528];
};
static_assert(sizeof(tqa_info) == 604, "tqa_info is 604 bytes");
static_assert(offsetof(tqa_info, rect) == 20 && offsetof(tqa_info, blend) == 52 &&
                  offsetof(tqa_info, rotation) == 60 && offsetof(tqa_info, flag) == 72,
              "tqa_info field offsets");

// Stores a CPU address in the record's address words.
inline void tqa_set_address(tqa_info* info, void* address) {
  uint64_t value = reinterpret_cast<uintptr_t>(address);
  info->address = static_cast<uint32_t>(value);
  info->address_hi = static_cast<uint32_t>(value >> 32);
}

inline void* tqa_get_address(const tqa_info* info) {
  uint64_t value = (static_cast<uint64_t>(info->address_hi) << 32) | info->address;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

namespace android {

class VelnorTqa : public Singleton<VelnorTqa> {
 public:
  // Asks the accelerator device for its generation; without a device the
  // library works as the first generation.
  VelnorTqa();
  // A library object of a given generation (1 or 2), without asking the
  // device.
  explicit VelnorTqa(int generation);
  ~VelnorTqa();

  // Descriptor of a graphic buffer's pixels, for tqa_info.fd. 0, or -1 with
  // errno set.
  int VnTqaGetBufferFd(const native_handle* handle, int* fd);

  // Blits src onto dst and returns when the destination holds the result.
  // src1 must be null. 0, or -1 with errno set (EINVAL for an unsupported
  // format, rotation or blend word, or a rectangle outside its image; EBADF
  // for a bad descriptor).
  int VnTqaBlit(tqa_info* src, tqa_info* dst, tqa_info* src1);

 private:
  struct Mapping {
    uint64_t device;
    uint64_t inode;
    long size;
    void* data;
  };
  // The CPU address of an image record's pixels and the bytes there.
  uint8_t* resolve(const tqa_info* info, long needed);

  int generation_;
  std::mutex lock_;
  std::map<int, Mapping> mappings_;
};

}  // namespace android
