// Talks to /dev/tqa the way the display test's load thread does, from inside
// a board: "version" prints the version text; "copy W H" copies a W x H
// 32-bit picture between two memfd buffers with the synchronous blit request
// and checks it; "bad" sends a record without descriptors.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kGetVersion = 0x501B, kBlitSync = 0x5017;

template <typename T>
void put(uint8_t* record, int offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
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
  int device = open("/dev/tqa", O_RDWR);
  if (device < 0) {
    std::printf("open: %s\n", std::strerror(errno));
    return 1;
  }
  if (std::strcmp(argv[1], "version") == 0) {
    char text[31] = {};
    if (ioctl(device, kGetVersion, text) != 0) {
      std::printf("version: %s\n", std::strerror(errno));
      return 1;
    }
    std::printf("%s\n", text);
    return 0;
  }
  uint8_t record[216] = {};
  if (std::strcmp(argv[1], "bad") == 0) {
    // No descriptors: the device must refuse the request.
    int status = ioctl(device, kBlitSync, record);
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
  // The display test's request record (216 bytes).
  put<uint32_t>(record, 4, fa);
  put<uint32_t>(record, 12, width * height);
  put<uint16_t>(record, 20, width);
  put<uint16_t>(record, 22, height);
  put<uint16_t>(record, 28, width);
  put<uint16_t>(record, 30, height);
  put<uint32_t>(record, 36, fb);
  put<uint32_t>(record, 44, width * height);
  put<uint16_t>(record, 52, width);
  put<uint16_t>(record, 54, height);
  put<uint16_t>(record, 60, width);
  put<uint16_t>(record, 62, height);
  put<uint16_t>(record, 110, width - 1);
  put<uint16_t>(record, 114, height - 1);
  record[196] = 1;
  put<uint32_t>(record, 204, 0x80000521);
  if (ioctl(device, kBlitSync, record) != 0) {
    std::printf("blit: %s\n", std::strerror(errno));
    return 1;
  }
  std::printf("%s\n", std::memcmp(a, b, bytes) == 0 ? "copied" : "different");
  close(device);
  return 0;
}
