// Drives the board's display device from inside a board with raw requests
// (through libdrm), one step after another, printing one line per step:
//
//   noatomic                  later commits go through a second open file without
//                             the atomic client capability, DRM master (the first
//                             file drops it, the new one takes it at its open)
//   open                      later commits, mode sets and master requests go
//                             through a new open file (with the atomic capability)
//   use N                     ... through open file N (1: the first)
//   setmaster, dropmaster     asks for or gives up DRM master: "setmaster ok" or
//                             "setmaster ERRNO"
//   fb NAME W H FOURCC        a dumb buffer with the test picture and its framebuffer $NAME
//   commit FLAGS OBJ NAME=VALUE... [OBJ NAME=VALUE...]
//                             one atomic request; NAME is a property of the object,
//                             NAME@OTHER one of object OTHER, or #ID; VALUE a number or
//                             $NAME; prints "commit ok" or "commit ERRNO"
//   modeblob NAME CONNECTOR INDEX   a MODE_ID blob of the connector's mode $NAME
//   setcrtc CRTC FB X Y CONNECTOR INDEX   legacy mode set with the connector's mode
//                             (through the file of the commits)
//   rmfb NAME                 removes framebuffer $NAME
//   blob OBJ NAME             prints the length of the blob that property NAME of
//                             the object holds: "blob N bytes"
//   connector ID              reads the connector: "connector ok" or "connector ERRNO"
//   hold                      prints "holding" and waits until killed
//
// The test picture: four quadrants, top-left red, top-right green,
// bottom-left blue, bottom-right white (YUV formats carry the BT.601
// limited-range values of those colours).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <drm_fourcc.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Framebuffers and blobs made by earlier steps, by name.
std::map<std::string, uint64_t> names;

const char* errnoName(int err) {
  static const std::map<int, const char*> kNames = {{EINVAL, "EINVAL"}, {ENOENT, "ENOENT"}, {ENOSPC, "ENOSPC"},
                                                    {ERANGE, "ERANGE"}, {EPERM, "EPERM"},   {EACCES, "EACCES"},
                                                    {EBUSY, "EBUSY"}};
  auto it = kNames.find(err);
  return it == kNames.end() ? strerror(err) : it->second;
}

void report(const char* step, int result) {
  std::printf("%s %s\n", step, result == 0 ? "ok" : errnoName(result < 0 ? -result : errno));
  std::fflush(stdout);
}

uint64_t value(const std::string& word) {
  if (!word.empty() && word[0] == '$') return names.at(word.substr(1));
  return std::strtoull(word.c_str(), nullptr, 0);
}

bool isStep(const std::string& word) {
  for (const char* s : {"noatomic", "open", "use", "setmaster", "dropmaster", "fb", "commit", "modeblob", "setcrtc",
                        "rmfb", "blob", "connector", "hold"})
    if (word == s) return true;
  return false;
}

// The quadrant colour of a pixel.
void colour(uint32_t x, uint32_t y, uint32_t w, uint32_t h, int rgb[3]) {
  static const int kQuadrants[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const int* c = kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)];
  std::memcpy(rgb, c, sizeof kQuadrants[0]);
}

void yuv(const int rgb[3], uint8_t out[3]) {
  int r = rgb[0], g = rgb[1], b = rgb[2];
  out[0] = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  out[1] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  out[2] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

// Fills a mapped buffer with the test picture; false for formats it does
// not know.
bool fill(uint8_t* map, uint32_t pitch, uint32_t w, uint32_t h, uint32_t format) {
  int rgb[3];
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      colour(x, y, w, h, rgb);
      uint8_t* p = map + y * pitch;
      switch (format) {
        case DRM_FORMAT_XRGB8888:
        case DRM_FORMAT_ARGB8888:
          p[x * 4] = rgb[2], p[x * 4 + 1] = rgb[1], p[x * 4 + 2] = rgb[0], p[x * 4 + 3] = 255;
          break;
        case DRM_FORMAT_XBGR8888:
          p[x * 4] = rgb[0], p[x * 4 + 1] = rgb[1], p[x * 4 + 2] = rgb[2], p[x * 4 + 3] = 255;
          break;
        case DRM_FORMAT_NV12: {
          uint8_t c[3];
          yuv(rgb, c);
          p[x] = c[0];
          uint8_t* uv = map + pitch * h + (y / 2) * pitch + (x / 2) * 2;
          uv[0] = c[1], uv[1] = c[2];
          break;
        }
        default:
          return false;
      }
    }
  return true;
}

int makeFb(int fd, const std::string& name, uint32_t w, uint32_t h, const std::string& fourcc) {
  uint32_t format = fourcc_code(fourcc[0], fourcc[1], fourcc[2], fourcc[3]);
  bool nv12 = format == DRM_FORMAT_NV12;
  drm_mode_create_dumb create{};
  create.width = w;
  create.height = nv12 ? h * 3 / 2 : h;
  create.bpp = nv12 ? 8 : 32;
  if (drmIoctl(fd, DRM_IOCTL_MODE_CREATE_DUMB, &create) != 0) return -errno;
  drm_mode_map_dumb map{};
  map.handle = create.handle;
  if (drmIoctl(fd, DRM_IOCTL_MODE_MAP_DUMB, &map) != 0) return -errno;
  void* pixels = mmap(nullptr, create.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(map.offset));
  if (pixels == MAP_FAILED) return -errno;
  fill(static_cast<uint8_t*>(pixels), create.pitch, w, h, format);
  munmap(pixels, create.size);
  uint32_t handles[4] = {create.handle, nv12 ? create.handle : 0}, pitches[4] = {create.pitch, nv12 ? create.pitch : 0},
           offsets[4] = {0, nv12 ? create.pitch * h : 0};
  uint32_t fb = 0;
  if (drmModeAddFB2(fd, w, h, format, handles, pitches, offsets, &fb, 0) != 0) return -errno;
  names[name] = fb;
  return 0;
}

uint32_t propertyId(int fd, uint32_t object, std::string name) {
  if (name[0] == '#') return static_cast<uint32_t>(std::strtoul(name.c_str() + 1, nullptr, 10));
  size_t at = name.find('@');
  if (at != std::string::npos) {
    object = static_cast<uint32_t>(value(name.substr(at + 1)));
    name.resize(at);
  }
  drmModeObjectProperties* props = drmModeObjectGetProperties(fd, object, DRM_MODE_OBJECT_ANY);
  uint32_t id = 0;
  for (uint32_t i = 0; props && i < props->count_props && id == 0; ++i) {
    drmModePropertyRes* p = drmModeGetProperty(fd, props->props[i]);
    if (p && name == p->name) id = p->prop_id;
    drmModeFreeProperty(p);
  }
  drmModeFreeObjectProperties(props);
  return id;
}

// commit FLAGS (OBJ NAME=VALUE...)...; names are looked up through fd, the
// request goes through commitFd. Returns the index of the next step.
size_t commit(int fd, int commitFd, const std::vector<std::string>& words, size_t i) {
  uint32_t flags = static_cast<uint32_t>(value(words.at(i++)));
  drmModeAtomicReq* req = drmModeAtomicAlloc();
  uint32_t object = 0;
  for (; i < words.size() && !isStep(words[i]); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos) {
      object = static_cast<uint32_t>(value(words[i]));
      continue;
    }
    uint32_t prop = propertyId(fd, object, words[i].substr(0, eq));
    drmModeAtomicAddProperty(req, object, prop, value(words[i].substr(eq + 1)));
  }
  report("commit", drmModeAtomicCommit(commitFd, req, flags, nullptr));
  drmModeAtomicFree(req);
  return i;
}

// The blob held by property `name` of an object.
void printBlob(int fd, uint32_t object, const std::string& name) {
  drmModeObjectProperties* props = drmModeObjectGetProperties(fd, object, DRM_MODE_OBJECT_ANY);
  const uint32_t prop = propertyId(fd, object, name);
  uint64_t id = 0;
  for (uint32_t i = 0; props && i < props->count_props; ++i)
    if (props->props[i] == prop) id = props->prop_values[i];
  drmModeFreeObjectProperties(props);
  drmModePropertyBlobRes* blob = drmModeGetPropertyBlob(fd, static_cast<uint32_t>(id));
  if (blob == nullptr) {
    report("blob", -errno);
    return;
  }
  std::printf("blob %u bytes\n", blob->length);
  drmModeFreePropertyBlob(blob);
}

drmModeModeInfo connectorMode(int fd, uint32_t connector, int index) {
  drmModeConnector* c = drmModeGetConnector(fd, connector);
  drmModeModeInfo mode = c->modes[index];
  drmModeFreeConnector(c);
  return mode;
}

}  // namespace

int main(int argc, char** argv) {
  int fd = drmOpen("velnor", nullptr);
  if (fd < 0) {
    std::printf("open %s\n", strerror(errno));
    return 1;
  }
  std::vector<std::string> words(argv + 1, argv + argc);
  drmSetClientCap(fd, DRM_CLIENT_CAP_ATOMIC, 1);
  std::vector<int> files = {fd};
  int commitFd = fd;
  for (size_t i = 0; i < words.size();) {
    const std::string step = words[i++];
    if (step == "noatomic") {
      drmDropMaster(fd);
      commitFd = drmOpen("velnor", nullptr);
      drmSetClientCap(commitFd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
    } else if (step == "open") {
      commitFd = drmOpen("velnor", nullptr);
      drmSetClientCap(commitFd, DRM_CLIENT_CAP_ATOMIC, 1);
      files.push_back(commitFd);
    } else if (step == "use") {
      commitFd = files.at(std::stoul(words[i++]) - 1);
    } else if (step == "setmaster") {
      report("setmaster", drmSetMaster(commitFd) == 0 ? 0 : -errno);
    } else if (step == "dropmaster") {
      report("dropmaster", drmDropMaster(commitFd) == 0 ? 0 : -errno);
    } else if (step == "fb") {
      report("fb", makeFb(fd, words[i], std::stoul(words[i + 1]), std::stoul(words[i + 2]), words[i + 3]));
      i += 4;
    } else if (step == "commit") {
      i = commit(fd, commitFd, words, i);
    } else if (step == "modeblob") {
      drmModeModeInfo mode = connectorMode(fd, static_cast<uint32_t>(value(words[i + 1])), std::stoi(words[i + 2]));
      uint32_t id = 0;
      report("modeblob", drmModeCreatePropertyBlob(fd, &mode, sizeof mode, &id));
      names[words[i]] = id;
      i += 3;
    } else if (step == "setcrtc") {
      uint32_t connector = static_cast<uint32_t>(value(words[i + 4]));
      drmModeModeInfo mode = connectorMode(fd, connector, std::stoi(words[i + 5]));
      report("setcrtc", drmModeSetCrtc(commitFd, static_cast<uint32_t>(value(words[i])), static_cast<uint32_t>(value(words[i + 1])),
                                       static_cast<uint32_t>(value(words[i + 2])), static_cast<uint32_t>(value(words[i + 3])),
                                       &connector, 1, &mode));
      i += 6;
    } else if (step == "rmfb") {
      report("rmfb", drmModeRmFB(fd, static_cast<uint32_t>(value("$" + words[i++]))));
    } else if (step == "blob") {
      printBlob(fd, static_cast<uint32_t>(value(words[i])), words[i + 1]);
      i += 2;
    } else if (step == "connector") {
      drmModeConnector* c = drmModeGetConnector(fd, static_cast<uint32_t>(value(words[i++])));
      report("connector", c ? 0 : -errno);
      drmModeFreeConnector(c);
    } else if (step == "hold") {
      std::printf("holding\n");
      std::fflush(stdout);
      for (;;) pause();
    } else {
      std::printf("unknown step %s\n", step.c_str());
      return 2;
    }
  }
  return 0;
}
