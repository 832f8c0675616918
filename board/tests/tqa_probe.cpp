// Talks to /dev/tqa the way the display test's load thread does, from inside
// a board, and checks what the device did:
//
//   version          prints the version text
//   bad              sends a record without descriptors
//   copy memfd|dumb W H
//                    copies a W x H 32-bit picture from buffer A into B with
//                    the load's request: two memfds, or two dumb buffers of
//                    the display device exported read-only as the load does
//   rect             a 40 x 20 rectangle at (5, 3) of a 64 x 32 dumb buffer A
//                    onto (10, 8) of B, clipped to columns 12-63, rows 0-25
//
// A copy prints "copied" when B holds A's pixels where the copy lands and
// its own everywhere else, or the first pixel that differs.
#include <drm.h>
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
#include <string>

namespace {

constexpr uint32_t kUntouched = 0xdeadbeef;

// A 32-bit picture in a buffer: its descriptor for the device, its pixels
// as the probe sees them.
struct Picture {
  int fd;
  uint32_t* pixels;
  uint32_t stride;  // pixels
};

bool memfd_picture(uint32_t width, uint32_t height, Picture* p) {
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  p->fd = memfd_create("probe", MFD_CLOEXEC);
  if (p->fd < 0 || ftruncate(p->fd, static_cast<off_t>(bytes)) != 0) return false;
  p->pixels = static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, p->fd, 0));
  p->stride = width;
  return p->pixels != MAP_FAILED;
}

bool dumb_picture(int card, uint32_t width, uint32_t height, Picture* p) {
  drm_mode_create_dumb create = {};
  create.width = width;
  create.height = height;
  create.bpp = 32;
  drm_mode_map_dumb map = {};
  drm_prime_handle prime = {};
  if (ioctl(card, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) return false;
  map.handle = prime.handle = create.handle;
  prime.fd = -1;  // flags 0: a read-only descriptor
  if (ioctl(card, DRM_IOCTL_MODE_MAP_DUMB, &map) != 0 || ioctl(card, DRM_IOCTL_PRIME_HANDLE_TO_FD, &prime) != 0)
    return false;
  p->fd = prime.fd;
  p->pixels = static_cast<uint32_t*>(
      mmap(nullptr, create.size, PROT_READ | PROT_WRITE, MAP_SHARED, card, static_cast<off_t>(map.offset)));
  p->stride = create.pitch / 4;
  return p->pixels != MAP_FAILED;
}

struct Rect {
  uint16_t x, y, w, h;
};

struct Clip {
  uint16_t left, top, right, bottom;  // inclusive
};

void image(tqa_req_image* image, const Picture& p, uint32_t height, const Rect& r) {
  image->fd = static_cast<uint32_t>(p.fd);
  image->size = p.stride * height;
  image->width = r.w;
  image->height = r.h;
  image->x = r.x;
  image->y = r.y;
  image->stride = static_cast<uint16_t>(p.stride);
  image->vir_height = static_cast<uint16_t>(height);
}

// Copies `from` of A to (to_x, to_y) of B within `clip` and checks every
// pixel of B.
int copy(const Picture& a, const Picture& b, uint32_t width, uint32_t height, const Rect& from, uint16_t to_x,
         uint16_t to_y, const Clip& clip, int device) {
  for (uint32_t i = 0; i < a.stride * height; ++i) a.pixels[i] = i * 2654435761u;
  for (uint32_t i = 0; i < b.stride * height; ++i) b.pixels[i] = kUntouched;
  tqa_blit_req request = {};
  image(&request.src, a, height, from);
  image(&request.dst, b, height, {to_x, to_y, from.w, from.h});
  request.clip_left = clip.left;
  request.clip_top = clip.top;
  request.clip_right = clip.right;
  request.clip_bottom = clip.bottom;
  request.mode = TQA_BLIT_MODE;
  request.control = TQA_BLIT_CONTROL;
  if (ioctl(device, TQA_BLIT_SYNC, &request) != 0) {
    std::printf("blit: %s\n", std::strerror(errno));
    return 1;
  }
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const bool landed = x >= to_x && x < to_x + from.w && y >= to_y && y < to_y + from.h && x >= clip.left &&
                          x <= clip.right && y >= clip.top && y <= clip.bottom;
      const uint32_t want = landed ? a.pixels[(y - to_y + from.y) * a.stride + x - to_x + from.x] : kUntouched;
      if (b.pixels[y * b.stride + x] != want) {
        std::printf("different at %u,%u\n", x, y);
        return 1;
      }
    }
  std::printf("copied\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int device = open(TQA_DEVICE, O_RDWR);
  if (device < 0) {
    std::printf("open: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string what = argv[1];
  if (what == "version") {
    char text[TQA_VERSION_SIZE + 1] = {};
    if (ioctl(device, TQA_GET_VERSION, text) != 0) {
      std::printf("version: %s\n", std::strerror(errno));
      return 1;
    }
    std::printf("%s\n", text);
    return 0;
  }
  if (what == "bad") {
    tqa_blit_req request = {};
    int status = ioctl(device, TQA_BLIT_SYNC, &request);
    std::printf("blit %d: %s\n", status, std::strerror(errno));
    return 0;
  }
  const int card = open("/dev/dri/card0", O_RDWR | O_CLOEXEC);
  Picture a, b;
  if (what == "rect") {
    if (!dumb_picture(card, 64, 32, &a) || !dumb_picture(card, 64, 32, &b)) return 1;
    return copy(a, b, 64, 32, {5, 3, 40, 20}, 10, 8, {12, 0, 63, 25}, device);
  }
  if (what != "copy" || argc != 5) return 2;
  const uint16_t width = static_cast<uint16_t>(std::atoi(argv[3])), height = static_cast<uint16_t>(std::atoi(argv[4]));
  const bool dumb = std::strcmp(argv[2], "dumb") == 0;
  if (dumb ? !dumb_picture(card, width, height, &a) || !dumb_picture(card, width, height, &b)
           : !memfd_picture(width, height, &a) || !memfd_picture(width, height, &b))
    return 1;
  const Clip all = {0, 0, static_cast<uint16_t>(width - 1), static_cast<uint16_t>(height - 1)};
  return copy(a, b, width, height, {0, 0, width, height}, 0, 0, all, device);
}
