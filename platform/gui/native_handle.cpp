// Native handles: a header followed by descriptors and integers.
#include <cutils/native_handle.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Cap on numFds + numInts that native_handle_create accepts.
constexpr int kMaxEntries = 1024;

}  // namespace

extern "C" native_handle_t* native_handle_create(int numFds, int numInts) {
  if (numFds < 0 || numInts < 0 || numFds + numInts > kMaxEntries) return nullptr;
  size_t size = sizeof(native_handle_t) + sizeof(int) * (numFds + numInts);
  // calloc zeroes every entry, so data[] starts all zero.
  auto* h = static_cast<native_handle_t*>(std::calloc(1, size));
  if (h == nullptr) return nullptr;
  // version holds the header's size, not a counter.
  h->version = sizeof(native_handle_t);
  h->numFds = numFds;
  h->numInts = numInts;
  return h;
}

extern "C" int native_handle_close(const native_handle_t* h) {
  if (h == nullptr) return -EINVAL;
  // Only the first numFds entries are descriptors; close errors are ignored and the record stays
  // allocated.
  for (int i = 0; i < h->numFds; ++i) close(h->data[i]);
  return 0;
}

extern "C" int native_handle_delete(native_handle_t* h) {
  if (h == nullptr) return -EINVAL;
  std::free(h);
  return 0;
}
