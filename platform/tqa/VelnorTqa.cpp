// The accelerator library object: checks the records, finds their memory and
// hands the blit to the engine.
#include <VelnorTqa.h>

#include <cutils/native_handle.h>
#include <errno.h>
#include <hardware/gralloc_handle.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "blend.h"
#include "blit.h"
#include "device_generation.h"
#include "rotate.h"

namespace android {

namespace {

bool even(int v) { return v % 2 == 0; }

// The record's rectangle lies inside its image, and YUV geometry keeps
// whole chroma samples.
bool valid_rect(const tqa_rect& r, const tqa::FormatLayout& layout) {
  // Rejects empty or negative rectangles and non-positive strides before any arithmetic on them.
  if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0) return false;
  if (r.width_stride <= 0 || r.height_stride <= 0) return false;
  // Written as subtractions so no sum can overflow int; stride 16 with width 10 allows x from 0 to
  // 6.
  if (r.x > r.width_stride - r.width || r.y > r.height_stride - r.height) return false;
  if (!layout.yuv) return true;
  // YUV chroma samples cover pixel pairs, so an odd origin, size or stride would split one; a YUV
  // width of 15 is refused.
  return even(r.x) && even(r.y) && even(r.width) && even(r.height) && even(r.width_stride) &&
         even(r.height_stride);
}

}  // namespace

// The default generation comes from the device; the other constructor pins it, as the tests do.
VelnorTqa::VelnorTqa() : generation_(tqa::device_generation()) {}

VelnorTqa::VelnorTqa(int generation) : generation_(generation) {}

VelnorTqa::~VelnorTqa() {
  // Unmaps every mapping cached by resolve; the descriptors themselves are not closed here.
  for (auto& entry : mappings_) munmap(entry.second.data, entry.second.size);
}

int VelnorTqa::VnTqaGetBufferFd(const native_handle* handle, int* fd) {
  // Needs at least kGrallocHandleFdCount descriptors; the first one is returned as the buffer's
  // memory.
  if (handle == nullptr || fd == nullptr || handle->numFds < kGrallocHandleFdCount) {
    errno = EINVAL;
    return -1;
  }
  *fd = handle->data[0];
  return 0;
}

uint8_t* VelnorTqa::resolve(const tqa_info* info, long needed) {
  // Descriptor 0 means no descriptor: the record's own address is used, and a null address fails
  // with EINVAL.
  if (info->fd == 0) {
    void* address = tqa_get_address(info);
    if (address == nullptr) errno = EINVAL;
    return static_cast<uint8_t*>(address);
  }
  struct stat st;
  if (info->fd < 0 || fstat(info->fd, &st) != 0) {
    errno = EBADF;
    return nullptr;
  }
  // needed is the whole image size from the strides, so a file shorter than that fails before any
  // mapping.
  if (st.st_size < needed) {
    errno = EINVAL;
    return nullptr;
  }
  // Buffers are blitted again and again: keep each descriptor's mapping
  // while it still names the same file of the same size.
  std::lock_guard<std::mutex> guard(lock_);
  auto found = mappings_.find(info->fd);
  if (found != mappings_.end()) {
    Mapping& m = found->second;
    // A descriptor number can be closed and reused for another file, so device, inode and size
    // must all match; otherwise the old mapping is dropped and the file mapped afresh.
    if (m.device == st.st_dev && m.inode == st.st_ino && m.size == st.st_size)
      return static_cast<uint8_t*>(m.data);
    munmap(m.data, m.size);
    mappings_.erase(found);
  }
  void* data = mmap(nullptr, st.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, info->fd, 0);
  if (data == MAP_FAILED) {
    errno = EBADF;
    return nullptr;
  }
  // The mapping stays until it is replaced here or this object is destroyed.
  mappings_[info->fd] = {st.st_dev, st.st_ino, static_cast<long>(st.st_size), data};
  return static_cast<uint8_t*>(data);
}

int VelnorTqa::VnTqaBlit(tqa_info* src, tqa_info* dst, tqa_info*) {
  if (src == nullptr || dst == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const tqa::FormatLayout* src_layout = tqa::find_layout(src->rect.format);
  const tqa::FormatLayout* dst_layout = tqa::find_layout(dst->rect.format);
  // Every check runs before any memory is resolved, so a refused record never maps a descriptor.
  if (src_layout == nullptr || dst_layout == nullptr || !valid_rect(src->rect, *src_layout) ||
      !valid_rect(dst->rect, *dst_layout) || !tqa::valid_rotation(static_cast<int>(src->rotation)) ||
      !tqa::valid_blend(src->blend)) {
    errno = EINVAL;
    return -1;
  }
  const tqa_rect& s = src->rect;
  const tqa_rect& d = dst->rect;
  // On failure resolve has already set errno, and the destination is never resolved.
  uint8_t* src_base = resolve(src, tqa::image_bytes(*src_layout, s.width_stride, s.height_stride));
  if (src_base == nullptr) return -1;
  uint8_t* dst_base = resolve(dst, tqa::image_bytes(*dst_layout, d.width_stride, d.height_stride));
  if (dst_base == nullptr) return -1;
  tqa::Image from{src_base, src_layout, s.width_stride, s.height_stride, s.x, s.y, s.width, s.height};
  tqa::Image to{dst_base, dst_layout, d.width_stride, d.height_stride, d.x, d.y, d.width, d.height};
  // Rotation and blend are read only from the source record; the third record is ignored.
  tqa::blit(from, to, static_cast<int>(src->rotation), src->blend, generation_);
  return 0;
}

}  // namespace android
