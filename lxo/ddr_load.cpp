/*
 * Runs the bandwidth load. A thread opens its own device file and creates two 32-bit dumb buffers,
 * 320 pixels wide and level x 128 rows high. It exports both as dma-buf descriptors and has the
 * accelerator copy one onto the other in a loop until a copy fails, then frees them. load_rows
 * bounds the height, and load_copy_request builds the request the loop reuses.
 */
#include "lxo/ddr_load.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <xf86drm.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lxo/display_open.h"

namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kRowsPerLevel = 128;

// prime_fd is -1 until export_dumb succeeds.
struct DumbBuffer {
  uint32_t handle;
  int prime_fd;
};

bool create_dumb(int fd, uint32_t width, uint32_t height, DumbBuffer* buffer) {
  drm_mode_create_dumb create = {};
  create.width = width;
  create.height = height;
  // 32 bits a pixel, matching the pixels the copy request describes.
  create.bpp = 32;
  if (drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) {
    std::fprintf(stderr, "failed to create dumb buffer: %s\n", std::strerror(errno));
    return false;
  }
  buffer->handle = create.handle;
  buffer->prime_fd = -1;
  return true;
}

// A dma-buf descriptor of the buffer, -1 when the export fails.
void export_dumb(int fd, DumbBuffer* buffer) {
  drm_prime_handle prime = {};
  prime.handle = buffer->handle;
  // Preset so that a failed export, whose result is not checked, leaves -1.
  prime.fd = -1;
  drmIoctl(fd, DRM_IOCTL_PRIME_HANDLE_TO_FD, &prime);
  buffer->prime_fd = prime.fd;
}

void destroy_dumb(int fd, const DumbBuffer& buffer) {
  drm_mode_destroy_dumb destroy = {};
  destroy.handle = buffer.handle;
  const int ret = drmIoctl(fd, DRM_IOCTL_MODE_DESTROY_DUMB, &destroy);
  if (ret != 0) std::fprintf(stderr, "failed to destory dumb %d\n", ret);
}

}  // namespace

bool load_rows(uint32_t level, uint32_t* rows) {
  // Computed in 64 bits so the product cannot wrap. Level 4 gives 512 rows; level 511 gives 65408,
  // the largest that fits; level 512 gives 65536 and is refused. Level 0 gives 0 rows and is
  // accepted.
  const uint64_t height = uint64_t{level} * kRowsPerLevel;
  *rows = height <= UINT16_MAX ? static_cast<uint32_t>(height) : 0;
  return height <= UINT16_MAX;
}

tqa_blit_req load_copy_request(int src_fd, int dst_fd, uint32_t width, uint32_t height) {
  tqa_blit_req request = {};
  // The 16-bit fields take the sizes as given; load_rows keeps a level's height within them.
  const uint16_t w = static_cast<uint16_t>(width), h = static_cast<uint16_t>(height);
  for (tqa_req_image* image : {&request.src, &request.dst}) {
    image->size = width * height;
    image->width = image->stride = w;
    image->height = image->vir_height = h;
  }
  request.src.fd = static_cast<uint32_t>(src_fd);
  request.dst.fd = static_cast<uint32_t>(dst_fd);
  // The clip edges are the last column and row: 319 and 511 for 320 x 512.
  request.clip_right = static_cast<uint16_t>(w - 1);
  request.clip_bottom = static_cast<uint16_t>(h - 1);
  request.mode = TQA_BLIT_MODE;
  request.control = TQA_BLIT_CONTROL;
  return request;
}

void* tqa_thread(void* arg) {
  const uint32_t level = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg));
  uint32_t height;
  if (!load_rows(level, &height)) {
    std::fprintf(stderr, "Tqa memcpy level %u refused: %llu rows, the copy request holds at most %u (level %u)\n",
                 level, static_cast<unsigned long long>(uint64_t{level} * kRowsPerLevel), UINT16_MAX,
                 UINT16_MAX / kRowsPerLevel);
    pthread_exit(nullptr);
  }
  // A descriptor of its own, apart from the display test's.
  const int fd = open_load_device();
  if (fd < 0) {
    std::fprintf(stderr, "failed to open velnor drm: %s\n", std::strerror(errno));
    pthread_exit(nullptr);
  }
  std::fprintf(stderr, "Tqa memcpy %dx%d RGBA buffer \n", kWidth, height);
  DumbBuffer a, b;
  if (!create_dumb(fd, kWidth, height, &a) || !create_dumb(fd, kWidth, height, &b)) pthread_exit(nullptr);
  export_dumb(fd, &a);
  export_dumb(fd, &b);

  // If this open fails, the first ioctl on -1 fails too and the loop ends at once.
  const int tqa = open(TQA_DEVICE, O_RDWR);
  tqa_blit_req request = load_copy_request(a.prime_fd, b.prime_fd, kWidth, height);
  // As fast as the accelerator takes them, until one fails.
  while (ioctl(tqa, TQA_BLIT_SYNC, &request) == 0) {
  }
  std::printf("Failed to use tqa(%s:%d):%s. \n", "tqa_thread", 300, std::strerror(errno));
  // The main thread sleeps until the process is stopped: nothing else
  // would flush this line.
  std::fflush(stdout);
  if (tqa >= 0) close(tqa);
  destroy_dumb(fd, a);
  destroy_dumb(fd, b);
  pthread_exit(nullptr);
}

int improve_system_DDR_load_by_tqa(pthread_t* thread, const uint32_t* level) {
  pthread_create(thread, nullptr, tqa_thread, reinterpret_cast<void*>(static_cast<uintptr_t>(*level)));
  return 0;
}
