/*
 * Shows windows on planes of one CRTC through atomic commits. lxo_set opens the device, turns on
 * universal planes and atomic, and finds the display path. With a preset it also clears that
 * CRTC's planes and rewrites each window's sizes. Then, for each window, it creates the buffer,
 * picks a plane and commits the plane's properties by name. A plane belongs to the CRTC only when
 * its possible_crtcs equals the CRTC's bit exactly. After the loop lxo_set calls wait_forever,
 * which never returns, and the file descriptor is left open.
 */
#include "lxo/plane_commit.h"

#include <errno.h>
#include <drm_fourcc.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "lxo/buffers.h"
#include "lxo/crtc_search.h"
#include "lxo/display_open.h"
#include "lxo/drm_objects.h"
#include "lxo/endless_wait.h"
#include "lxo/formats.h"
#include "lxo/plane_rules.h"

namespace {

constexpr int kNoDevice = -19;  // -ENODEV

// A plane read with its properties.
struct PlaneInfo {
  PlanePtr plane;
  std::vector<NamedProperty> properties;
};

// Reads a plane and its properties; false (the line printed) when either
// is unreadable.
bool read_plane(int fd, uint32_t id, PlaneInfo* info) {
  info->plane.reset(drmModeGetPlane(fd, id));
  // Properties are fetched only when the plane itself was read. errno in the message therefore
  // comes from whichever of the two calls failed.
  PropertiesPtr properties(info->plane ? drmModeObjectGetProperties(fd, id, DRM_MODE_OBJECT_PLANE) : nullptr);
  if (!properties) {
    std::fprintf(stderr, "Failed to found props plane[%d] %s\n", id, std::strerror(errno));
    return false;
  }
  info->properties = named_properties(fd, *properties);
  return true;
}

PlaneTraits traits_of(const PlaneInfo& info) {
  const NamedProperty* type = find_property(info.properties, "type");
  // UINT64_MAX stands in for the type when the plane has no "type" property. The third field is
  // true whenever the plane lists any format.
  PlaneTraits traits = {type ? type->value : UINT64_MAX, false, info.plane->count_formats > 0};
  for (uint32_t i = 0; i < info.plane->count_formats; ++i) {
    const uint32_t format = info.plane->formats[i];
    if (format == DRM_FORMAT_NV12 || format == DRM_FORMAT_NV21) traits.lists_nv = true;
  }
  return traits;
}

// The plane that shows the window: the first one of the CRTC that suits
// it, else the last plane of the list. false for an unreadable plane.
bool pick_plane(int fd, const drmModePlaneRes& planes, uint32_t crtc_bit, uint32_t win_id, bool any_primary,
                PlaneInfo* chosen) {
  // Planes are re-read on every search. One unreadable plane ends the whole search with false,
  // even after earlier planes were read.
  for (uint32_t i = 0; i < planes.count_planes; ++i) {
    PlaneInfo info;
    if (!read_plane(fd, planes.planes[i], &info)) return false;
    // The test is exact equality, so a plane allowed on CRTCs 0 and 1 (0b11) does not suit CRTC 0
    // (0b01).
    const bool suits = info.plane->possible_crtcs == crtc_bit;
    if (suits) std::fprintf(stderr, "<<<<< Check plane = %d is win-%d  \n", info.plane->plane_id, win_id);
    *chosen = std::move(info);
    if (suits && plane_suits_window(win_id, traits_of(*chosen), any_primary)) {
      std::fprintf(stderr, ">>>>> Find active plane_id = %2d \n", chosen->plane->plane_id);
      return true;
    }
  }
  return true;
}

struct PlaneProperty {
  const char* name;
  const char* label;
};

const PlaneProperty kCommitted[] = {
    {"CRTC_ID", "crtc-id"}, {"FB_ID", "  fb-id"},  {"SRC_X", "  src-x"},  {"SRC_Y", "  src-y"},
    {"SRC_W", "  src-W"},   {"SRC_H", "  src-H"},  {"CRTC_X", "  dst-x"}, {"CRTC_Y", "  dst-y"},
    {"CRTC_W", "  dst-W"},  {"CRTC_H", "  dst-H"}, {"ZPOS", "   zpos"},
};

// Places the framebuffer on the plane as the window says, in one commit.
void commit_window(int fd, const PlaneInfo& plane, uint32_t crtc_id, uint32_t fb_id, const win_cfg& window) {
  // Source rectangles go in 16.16 fixed point and destinations in whole pixels. A src_w of 1920 is
  // sent as 1920 << 16 = 125829120.
  const uint32_t values[] = {crtc_id,          fb_id,        window.src_x << 16, window.src_y << 16,
                             window.src_w << 16, window.src_h << 16, window.dst_x, window.dst_y,
                             window.dst_w,     window.dst_h, window.zpos};
  // Keeps the two arrays in step: index i of each names the same property.
  static_assert(sizeof values / sizeof values[0] == sizeof kCommitted / sizeof kCommitted[0], "one value each");
  AtomicReqPtr request(drmModeAtomicAlloc());
  if (!request) {
    std::fprintf(stderr, "Failed to allocate property set\n");
    return;
  }
  const uint32_t plane_id = plane.plane->plane_id;
  std::fprintf(stderr, ">>>>> To commit: \n");
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
    const NamedProperty* property = find_property(plane.properties, kCommitted[i].name);
    // A missing property is reported and skipped, and the commit goes ahead with the rest.
    if (property == nullptr) {
      std::fprintf(stderr, "    plane_id = %d %s : the plane has no %s property\n", plane_id, kCommitted[i].label,
                   kCommitted[i].name);
      continue;
    }
    if (drmModeAtomicAddProperty(request.get(), plane_id, property->id, values[i]) < 0)
      std::fprintf(stderr, "Failed to add prop[%d] to [%d]", values[i], property->id);
    std::fprintf(stderr, "    plane_id = %d %s = %d\n", plane_id, kCommitted[i].label, shown_value(values[i]));
  }
  // Flags are 0, so the commit blocks and, unlike DisablePlanes, does not pass
  // DRM_MODE_ATOMIC_ALLOW_MODESET.
  if (drmModeAtomicCommit(fd, request.get(), 0, nullptr) != 0)
    std::fprintf(stderr, "atomic: couldn't commit new state: %s\n", std::strerror(errno));
}

// The chip scenes' sizes: window 0 within the caps of its buffer's width,
// the others full screen, stacked in list order.
void apply_preset(win_cfg& window, file_cfg& buffer, int index, uint32_t buffer0_width, const DisplayPath& path) {
  if (index == 0) {
    const Size size = preset_window0_size(buffer0_width, path.hdisplay, path.vdisplay);
    window.dst_w = size.width;
    window.dst_h = size.height;
  } else {
    // The copy takes all five bytes, "XB24" and its NUL. Every window after the first therefore
    // gets an XB24 buffer.
    std::memcpy(buffer.format_str, "XB24", kFormatTextSize);
    buffer.fourcc = util_format_fourcc(buffer.format_str);
    // A size that was given is kept. If any of the four is 0, both the buffer and the source take
    // the display's full size.
    if (window.src_w == 0 || window.src_h == 0 || buffer.width == 0 || buffer.height == 0) {
      buffer.width = window.src_w = path.hdisplay;
      buffer.height = window.src_h = path.vdisplay;
    }
    window.dst_w = path.hdisplay;
    window.dst_h = path.vdisplay;
  }
  // Each window's zpos is its index in the list.
  window.zpos = static_cast<uint32_t>(index);
}

}  // namespace

// For each plane whose possible_crtcs equals crtc_bit, sets CRTC_ID and FB_ID to 0. All of it goes
// into one commit with ALLOW_MODESET. If no plane matches, the empty request is still committed.
int DisablePlanes(int fd, drmModePlaneRes* planes, uint32_t crtc_bit) {
  AtomicReqPtr request(drmModeAtomicAlloc());
  if (!request) {
    std::fprintf(stderr, "Failed to allocate property set");
    return -12;
  }
  for (uint32_t i = 0; i < planes->count_planes; ++i) {
    PlaneInfo info;
    // An unreadable plane returns before anything is committed.
    if (!read_plane(fd, planes->planes[i], &info)) return kNoDevice;
    if (info.plane->possible_crtcs != crtc_bit) continue;
    std::fprintf(stderr, "<<<<< Check plane = %d is Win1 ?  \n", info.plane->plane_id);
    // A property the plane lacks is not sent.
    for (const char* name : {"CRTC_ID", "FB_ID"}) {
      const NamedProperty* property = find_property(info.properties, name);
      if (property != nullptr && drmModeAtomicAddProperty(request.get(), info.plane->plane_id, property->id, 0) < 0) {
        std::fprintf(stderr, "Failed to add plane %d disable to pset", info.plane->plane_id);
        return 1;
      }
    }
  }
  const int ret = drmModeAtomicCommit(fd, request.get(), DRM_MODE_ATOMIC_ALLOW_MODESET, nullptr);
  if (ret != 0) std::fprintf(stderr, "Failed to commit pset ret=%d\n", ret);
  return ret;
}

int lxo_set(win_cfg* windows, file_cfg* buffers, int count, int preset) {
  // The device stays open on every path: what was committed stays shown.
  const int fd = open_scene_device();
  if (fd < 0) {
    std::fprintf(stderr, "failed to open velnor drm: %s\n", std::strerror(errno));
    return fd;
  }
  int ret = drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1);
  // Atomic is asked for only after universal planes succeeded. Either failure stops lxo_set before
  // any device query.
  if (ret == 0) ret = drmSetClientCap(fd, DRM_CLIENT_CAP_ATOMIC, 1);
  if (ret != 0) {
    std::fprintf(stderr, "Failed to set atomic cap %s", std::strerror(errno));
    return ret;
  }
  ResourcesPtr resources(drmModeGetResources(fd));
  if (!resources) {
    std::fprintf(stderr, "Failed to get resources: %s\n", std::strerror(errno));
    return kNoDevice;
  }
  DisplayPath path;
  // Only the first window's CRTC and first buffer steer the search. With a count of 0 it gets 0
  // and null.
  if (!find_display(fd, *resources, count > 0 ? windows[0].crtc_id : 0, count > 0 ? &buffers[0] : nullptr, &path))
    return kNoDevice;

  PlaneResPtr planes(drmModeGetPlaneResources(fd));
  if (!planes) {
    std::fprintf(stderr, "Failed to get plane resources: %s\n", std::strerror(errno));
    return kNoDevice;
  }
  // Example: CRTC index 2 gives 0b100. An index of 32 or more gives 0 instead of an out-of-range
  // shift.
  const uint32_t crtc_bit = path.crtc_index < 32 ? 1u << path.crtc_index : 0;
  if (preset) {
    std::fprintf(stderr, "<<<<< To disable crtc_id %2d Planes: \n", path.crtc_id);
    ret = DisablePlanes(fd, planes.get(), crtc_bit);
    // A failed disable is only reported, and the windows are still placed.
    if (ret != 0) std::fprintf(stderr, "DisablePlanes faild:%d (%s)\n", ret, std::strerror(errno));
  }
  // Read before the loop, so the preset sizing and the plane choice of every window use the first
  // buffer's width as it was passed in.
  const uint32_t buffer0_width = count > 0 ? buffers[0].width : 0;
  for (int i = 0; i < count; ++i) {
    if (preset) apply_preset(windows[i], buffers[i], i, buffer0_width, path);
    uint32_t fb_id = 0;  // sent as it is when the buffer failed: the commit is refused
    initial_win_buffer(fd, &buffers[i], &fb_id);
    std::fprintf(stderr, "<<<<< To find win-%d from active crtc_id %2d : \n", windows[i].win_id, path.crtc_id);
    PlaneInfo plane;
    // Passes true only in preset mode when the first buffer is 1920 wide.
    if (!pick_plane(fd, *planes, crtc_bit, windows[i].win_id, preset && buffer0_width == 1920, &plane))
      return kNoDevice;
    // pick_plane fails on an unreadable plane, so a null plane here means the device listed no
    // planes.
    if (!plane.plane) {
      std::fprintf(stderr, "no plane to show win-%d\n", windows[i].win_id);
      continue;
    }
    commit_window(fd, plane, path.crtc_id, fb_id, windows[i]);
  }
  wait_forever();
}
