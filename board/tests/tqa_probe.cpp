// Talks to /dev/tqa the way the display test's load thread does, from inside
// a board: "version" prints the version text; "copy W H" copies a W x H
// 32-bit picture between two memfd buffers with the synchronous blit request
// and checks it; "bad" sends a record without descriptors.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <uapi/tqa.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One image of the request: the whole w x h picture.
void whole_image(tqa_req_image* image, int fd, uint16_t width, uint16_t height) {
  image->fd = static_cast<uint32_t>(fd);
  image->size = static_cast<uint32_t>(width) * height;
  image->width = width;
  image->height = height;
  image->stride = width;
  image->vir_height = height;
}

int buffer(size_t bytes, uint32_t** pixels) {
  int fd = memfd_create("probe", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return -1;
  *pixels = static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  return *pixels == MAP_FAILED ? -1 : fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int device = open(TQA_DEVICE, O_RDWR);
  if (device < 0) {
    std::printf("open: %s\n", std::strerror(errno));
    return 1;
  }
  if (std::strcmp(argv[1], "version") == 0) {
    char text[TQA_VERSION_SIZE + 1] = {};
    if (ioctl(device, TQA_GET_VERSION, text) != 0) {
      std::printf("version: %s\n", std::strerror(errno));
      return 1;
    }
    std::printf("%s\n", text);
    return 0;
  }
  tqa_blit_req request = {};
  if (std::strcmp(argv[1], "bad") == 0) {
    // No descriptors: the device must refuse the request.
    int status = ioctl(device, TQA_BLIT_SYNC, &request);
    std::printf("blit %d: %s\n", status, std::strerror(errno));
    return 0;
  }
  if (std::strcmp(argv[1], "copy") != 0 || argc != 4) return 2;
  uint16_t width = static_cast<uint16_t>(std::atoi(argv[2])), height = static_cast<uint16_t>(std::atoi(argv[3]));
  size_t bytes = static_cast<size_t>(width) * height * 4;
  uint32_t *a = nullptr, *b = nullptr;
  int fa = buffer(bytes, &a), fb = buffer(bytes, &b);
  if (fa < 0 || fb < 0) return 1;
  for (size_t i = 0; i < bytes / 4; ++i) a[i] = static_cast<uint32_t>(i * 2654435761u);
  // The display test's request.
  whole_image(&request.src, fa, width, height);
  whole_image(&request.dst, fb, width, height);
  request.clip_right = static_cast<uint16_t>(width - 1);
  request.clip_bottom = static_cast<uint16_t>(height - 1);
  request.mode = TQA_BLIT_MODE;
  request.control = TQA_BLIT_CONTROL;
  if (ioctl(device, TQA_BLIT_SYNC, &request) != 0) {
    std::printf("blit: %s\n", std::strerror(errno));
    return 1;
  }
  std::printf("%s\n", std::memcmp(a, b, bytes) == 0 ? "copied" : "different");
  close(device);
  return 0;
}
