/* Changing what the display shows: atomic commits and legacy mode sets.
 * Both work on a copy of the state, check the copy as a kernel checks an
 * atomic state, and replace the state only when every check passed, so a
 * refused request changes nothing. Each request leaves a line in
 * /vboard/drm.log; a change of what an active CRTC shows rewrites
 * /vboard/scanout.png. */
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velnor.h"

#define PTR(p) ((void*)(uintptr_t)(p))

/* Why a request was refused. */
struct verdict {
  /* Longer reasons are cut off by vsnprintf at this size. */
  char reason[200];
};

/* Fills in the reason and returns the negated errno, so a check can be written as return
   refuse(...). */
__attribute__((format(printf, 3, 4))) static int refuse(struct verdict* v, int err, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(v->reason, sizeof v->reason, format, args);
  va_end(args);
  return -err;
}

/* Returns NULL for an unknown id; describe_atomic then prints the property as prop followed by its
   id. */
static const char* prop_name(const struct vn_state* s, uint32_t id) {
  for (uint32_t i = 0; i < s->prop_count; ++i)
    if (s->props[i].id == id) return s->props[i].name;
  return NULL;
}

static const struct drm_mode_modeinfo* crtc_mode(struct vn_state* s, int crtc) {
  /* The mode is the data of the blob named by MODE_ID, or NULL when no blob has that id. set_prop
     accepts only blobs of modeinfo size. */
  const struct vn_blob* b = vn_blob(s, (uint32_t)vn_get(&s->crtcs[crtc].props, s, VN_MODE_ID));
  return b != NULL ? (const struct drm_mode_modeinfo*)b->data : NULL;
}

static int crtc_active(struct vn_state* s, int crtc) {
  /* A CRTC counts as active only with ACTIVE set and a mode present. */
  return vn_get(&s->crtcs[crtc].props, s, VN_ACTIVE) != 0 && crtc_mode(s, crtc) != NULL;
}

/* Connectors driven by a CRTC, as a mask by connector index. */
static uint32_t crtc_connectors(const struct vn_state* s, int crtc) {
  uint32_t mask = 0;
  for (uint32_t i = 0; i < s->connector_count; ++i)
    if (vn_get(&s->connectors[i].props, s, VN_CRTC_ID) == s->crtcs[crtc].id) mask |= 1u << i;
  return mask;
}

void vn_update_dpms(struct vn_state* s) {
  /* DPMS is derived rather than set: ON only when the connector's CRTC is active with a mode, OFF
     otherwise, including when it has no CRTC. */
  int dpms = vn_prop_named(s, "DPMS");
  for (uint32_t i = 0; i < s->connector_count; ++i) {
    struct vn_props* props = &s->connectors[i].props;
    int crtc = vn_crtc_index(s, (uint32_t)vn_get(props, s, VN_CRTC_ID));
    for (uint32_t p = 0; p < props->count; ++p)
      if (props->prop[p] == dpms) props->value[p] = crtc >= 0 && crtc_active(s, crtc) ? DRM_MODE_DPMS_ON : DRM_MODE_DPMS_OFF;
  }
}

static int same_mode(const struct drm_mode_modeinfo* a, const struct drm_mode_modeinfo* b) {
  /* Two missing modes are equal and one missing mode differs. Names and vrefresh are not compared,
     so they never count as a mode change. */
  if (a == NULL || b == NULL) return a == b;
  return a->clock == b->clock && a->hdisplay == b->hdisplay && a->hsync_start == b->hsync_start &&
         a->hsync_end == b->hsync_end && a->htotal == b->htotal && a->vdisplay == b->vdisplay &&
         a->vsync_start == b->vsync_start && a->vsync_end == b->vsync_end && a->vtotal == b->vtotal &&
         a->flags == b->flags;
}

static int plane_takes(const struct vn_plane* p, uint32_t fourcc) {
  for (uint32_t i = 0; i < p->format_count; ++i)
    if (p->formats[i] == fourcc) return 1;
  return 0;
}

/* Source over destination size in 16.16, as the kernel's helper takes it
 * (rounded up when reducing); 0 for an empty destination, which hides the
 * plane and is not checked. */
static uint64_t scale_of(uint64_t src, uint64_t dst) {
  if (dst == 0) return 0;
  /* Rounds up only when reducing. Example: a source of 0x30001 over a destination of 2 is 98304.5,
     which rounds up to 98305. */
  return src > dst << 16 ? (src + dst - 1) / dst : src / dst;
}

/* The plane's scaling range, both ways (a source turned by 90 or 270
 * degrees is measured turned). A source of 0 filling a destination is a
 * scale of 0: beyond every range. */
static int check_scaling(const struct vn_plane* plane, uint64_t sw, uint64_t sh, uint64_t w, uint64_t h,
                         uint64_t rotation, struct verdict* v) {
  /* For 90 or 270 degrees the source width and height swap before comparing. */
  if (rotation & (DRM_MODE_ROTATE_90 | DRM_MODE_ROTATE_270)) {
    uint64_t t = sw;
    sw = sh, sh = t;
  }
  uint64_t hscale = scale_of(sw, w), vscale = scale_of(sh, h);
  /* An axis with a destination of 0 is exempt from the range check. */
  int outside = (w != 0 && (hscale < plane->min_scale || hscale > plane->max_scale)) ||
                (h != 0 && (vscale < plane->min_scale || vscale > plane->max_scale));
  if (!outside) return 0;
  /* An empty source gives a scale of 0, below any minimum, so it gets its own message. */
  if ((sw == 0 && w != 0) || (sh == 0 && h != 0))
    return refuse(v, ERANGE, "plane %u fills a %llux%llu destination from an empty source", plane->id,
                  (unsigned long long)w, (unsigned long long)h);
  /* The message turns the 16.16 limits into factors: min_scale 0x4000 reads as up 4 times, and
     max_scale 0x40000 as down to 1/4. */
  return refuse(v, ERANGE, "plane %u scales %gx%g to %llux%llu, beyond its range (up %u times, down to 1/%u)",
                plane->id, sw / 65536.0, sh / 65536.0, (unsigned long long)w, (unsigned long long)h,
                (1u << 16) / plane->min_scale, plane->max_scale >> 16);
}

static int check_plane(struct vn_state* s, uint32_t i, struct verdict* v) {
  const struct vn_plane* plane = &s->planes[i];
  const struct vn_props* props = &plane->props;
  uint32_t fb_id = (uint32_t)vn_get(props, s, VN_FB_ID), crtc_id = (uint32_t)vn_get(props, s, VN_CRTC_ID);
  /* FB_ID and CRTC_ID must both be set or both be 0. A plane with both at 0 is off and passes. */
  if ((fb_id == 0) != (crtc_id == 0))
    return refuse(v, EINVAL, "plane %u has %s", plane->id, fb_id ? "a framebuffer but no CRTC" : "a CRTC but no framebuffer");
  if (fb_id == 0) return 0;
  int crtc = vn_crtc_index(s, crtc_id);
  if (!(plane->crtc_mask & (1u << crtc))) return refuse(v, EINVAL, "plane %u cannot show on CRTC %u", plane->id, crtc_id);
  const struct vn_fb* fb = vn_fb(s, fb_id);
  char fourcc[5];
  vn_fourcc_text(fb->format, fourcc);
  if (!plane_takes(plane, fb->format)) return refuse(v, EINVAL, "plane %u does not take format %s", plane->id, fourcc);
  /* Destination positions are read as signed 32-bit values, so negative positions pass. The 64-bit
     sum catches x 2147483000 with width 1000. */
  int64_t x = (int32_t)vn_get(props, s, VN_CRTC_X), y = (int32_t)vn_get(props, s, VN_CRTC_Y);
  uint64_t w = vn_get(props, s, VN_CRTC_W), h = vn_get(props, s, VN_CRTC_H);
  if (x + (int64_t)w > INT_MAX || y + (int64_t)h > INT_MAX)
    return refuse(v, ERANGE, "plane %u destination ends beyond 2^31 - 1", plane->id);
  uint64_t sx = vn_get(props, s, VN_SRC_X), sy = vn_get(props, s, VN_SRC_Y);
  uint64_t sw = vn_get(props, s, VN_SRC_W), sh = vn_get(props, s, VN_SRC_H);
  /* The framebuffer size is put into 16.16 to match the source. sx > fw - sw is tested only after
     sw <= fw, so it cannot wrap. */
  uint64_t fw = (uint64_t)fb->width << 16, fh = (uint64_t)fb->height << 16;
  if (sw > fw || sx > fw - sw || sh > fh || sy > fh - sh)
    return refuse(v, ENOSPC, "plane %u source %llux%llu+%llu+%llu (16.16) is outside framebuffer %u (%ux%u)", plane->id,
                  (unsigned long long)sw, (unsigned long long)sh, (unsigned long long)sx, (unsigned long long)sy,
                  fb->id, fb->width, fb->height);
  if (crtc_mode(s, crtc) == NULL) return refuse(v, EINVAL, "plane %u is on CRTC %u, which has no mode", plane->id, crtc_id);
  return check_scaling(plane, sw, sh, w, h, vn_get(props, s, VN_ROTATION), v);
}

/* Checks a whole new state against the current one. */
static int check_state(struct vn_state* next, struct vn_state* now, uint32_t flags, struct verdict* v) {
  /* Checks run in order (planes, connector encoders, CRTC consistency, then the modeset flag), and
     the first failure decides the result. */
  for (uint32_t i = 0; i < next->plane_count; ++i) {
    int err = check_plane(next, i, v);
    if (err) return err;
  }
  for (uint32_t i = 0; i < next->connector_count; ++i) {
    int crtc = vn_crtc_index(next, (uint32_t)vn_get(&next->connectors[i].props, next, VN_CRTC_ID));
    /* The connector's encoder lists which CRTCs may drive it. */
    if (crtc >= 0 && !(next->encoders[next->connectors[i].encoder].crtc_mask & (1u << crtc)))
      return refuse(v, EINVAL, "connector %u cannot be driven by CRTC %u", next->connectors[i].id, next->crtcs[crtc].id);
  }
  for (uint32_t c = 0; c < next->crtc_count; ++c) {
    uint32_t id = next->crtcs[c].id;
    const struct drm_mode_modeinfo* mode = crtc_mode(next, (int)c);
    int active = vn_get(&next->crtcs[c].props, next, VN_ACTIVE) != 0;
    /* An inactive CRTC may keep a mode, but a mode and connectors must always come together. */
    if (active && mode == NULL) return refuse(v, EINVAL, "CRTC %u is active without a mode", id);
    if ((mode != NULL) != (crtc_connectors(next, (int)c) != 0))
      return refuse(v, EINVAL, "CRTC %u %s", id, mode ? "has a mode but drives no connector" : "drives a connector without a mode");
  }
  /* Without DRM_MODE_ATOMIC_ALLOW_MODESET, any change on any CRTC to active, mode timings or
     connector set is refused. With the flag, the loop does not run. */
  for (uint32_t c = 0; c < next->crtc_count && !(flags & DRM_MODE_ATOMIC_ALLOW_MODESET); ++c) {
    int modeset = vn_get(&next->crtcs[c].props, next, VN_ACTIVE) != vn_get(&now->crtcs[c].props, now, VN_ACTIVE) ||
                  !same_mode(crtc_mode(next, (int)c), crtc_mode(now, (int)c)) ||
                  crtc_connectors(next, (int)c) != crtc_connectors(now, (int)c);
    if (modeset) return refuse(v, EINVAL, "CRTC %u: a mode change needs DRM_MODE_ATOMIC_ALLOW_MODESET", next->crtcs[c].id);
  }
  return 0;
}

/* Replaces the state by the checked copy and shows the result. */
static void apply(struct vn_state* s, const struct vn_state* next, uint32_t touched) {
  /* The whole state is replaced at once, then blobs and other objects are collected. DPMS is
     recomputed and only the touched CRTCs' scanout is redrawn. */
  memcpy(s, next, sizeof *s);
  vn_collect(s);
  vn_update_dpms(s);
  vn_write_scanout(s, touched);
}

static uint32_t crtc_bit(const struct vn_state* s, uint64_t crtc_id) {
  int c = vn_crtc_index(s, (uint32_t)crtc_id);
  /* Gives 0 for any id that names no CRTC, including 0. */
  return c >= 0 ? 1u << c : 0;
}

/* Sets one property of the request on the copy. */
static int set_prop(struct vn_state* next, struct vn_object o, uint32_t id, uint32_t prop_id, uint64_t value,
                    uint32_t* touched, struct verdict* v) {
  /* A property is checked in order: present on the object, not immutable, a value its type takes,
     a single rotation, a usable mode blob. Only then does it mark CRTCs touched and store the
     value in the copy. */
  int slot = vn_prop_slot(o.props, next, prop_id);
  if (slot < 0) return refuse(v, ENOENT, "object %u has no property %u", id, prop_id);
  const struct vn_prop* p = &next->props[o.props->prop[slot]];
  if (p->flags & DRM_MODE_PROP_IMMUTABLE) return refuse(v, EINVAL, "%s of %u is immutable", p->name, id);
  if (!vn_value_valid(next, p, value)) {
    if (p->flags & (DRM_MODE_PROP_RANGE | DRM_MODE_PROP_SIGNED_RANGE))
      return refuse(v, EINVAL, "%s %lld of %u is outside %lld..%lld", p->name, (long long)value, id,
                    (long long)p->values[0], (long long)p->values[1]);
    return refuse(v, EINVAL, "%s %llu of %u is not a value it takes", p->name, (unsigned long long)value, id);
  }
  /* The low four bits hold the rotation angles, and exactly one must be set: 0x1 passes, while 0x3
     or 0x10 is refused. */
  if (p->role == VN_ROTATION && __builtin_popcountll(value & 0xf) != 1)
    return refuse(v, EINVAL, "rotation 0x%llx of %u has not exactly one rotation", (unsigned long long)value, id);
  if (p->role == VN_MODE_ID && value != 0) {
    const struct vn_blob* b = vn_blob(next, (uint32_t)value);
    if (b->length != sizeof(struct drm_mode_modeinfo) || !vn_mode_valid((const void*)b->data))
      return refuse(v, EINVAL, "blob %u is not a usable mode", b->id);
  }
  /* Touched CRTCs are those whose picture may change. A CRTC property marks its own CRTC, and a
     CRTC_ID change marks both the old and the new CRTC. */
  if (o.type == DRM_MODE_OBJECT_CRTC) *touched |= 1u << o.index;
  if (p->role == VN_CRTC_ID) *touched |= crtc_bit(next, o.props->value[slot]) | crtc_bit(next, value);
  /* For a plane this reads the CRTC before the write below, so moving a plane from CRTC 0 to CRTC
     1 marks both. */
  if (o.type == DRM_MODE_OBJECT_PLANE) *touched |= crtc_bit(next, vn_get(o.props, next, VN_CRTC_ID));
  o.props->value[slot] = value;
  return 0;
}

/* The request as the log shows it: objects and properties in order. */
static void describe_atomic(const struct vn_state* s, const struct drm_mode_atomic* r, struct vn_text* t) {
  /* props and values are flat arrays shared by all objects, with counts[i] entries each. Counts
     {2,1} give object 0 entries 0 and 1, and object 1 entry 2. */
  const uint32_t *objs = PTR(r->objs_ptr), *counts = PTR(r->count_props_ptr), *props = PTR(r->props_ptr);
  const uint64_t* values = PTR(r->prop_values_ptr);
  size_t k = 0;
  vn_append(t, "commit 0x%x:", r->flags);
  for (uint32_t i = 0; i < r->count_objs; ++i) {
    const char* kind = vn_crtc_index(s, objs[i]) >= 0        ? "crtc"
                       : vn_plane_index(s, objs[i]) >= 0     ? "plane"
                       : vn_connector_index(s, objs[i]) >= 0 ? "connector"
                                                             : "object";
    vn_append(t, "%s %s %u", i ? ";" : "", kind, objs[i]);
    for (uint32_t j = 0; j < counts[i]; ++j, ++k) {
      const char* name = prop_name(s, props[k]);
      if (name != NULL)
        vn_append(t, " %s=%llu", name, (unsigned long long)values[k]);
      else
        vn_append(t, " prop%u=%llu", props[k], (unsigned long long)values[k]);
    }
  }
}

static int atomic_request(struct vn_state* s, uint32_t file, const struct drm_mode_atomic* r, struct vn_state* next,
                          uint32_t* touched, struct verdict* v) {
  /* Request-wide checks come before the copy is made. Properties are then set in request order, so
     a later value for the same property wins. The copy is checked against the current state, and
     on failure the partly changed copy is discarded by the caller. */
  if (!s->files[file].atomic) return refuse(v, EINVAL, "the file has not set the atomic client capability");
  if (r->flags & ~(uint32_t)DRM_MODE_ATOMIC_FLAGS) return refuse(v, EINVAL, "unknown flags");
  if (r->flags & (DRM_MODE_PAGE_FLIP_EVENT | DRM_MODE_PAGE_FLIP_ASYNC)) return refuse(v, EINVAL, "the board sends no events");
  if (r->reserved) return refuse(v, EINVAL, "reserved field set");
  const uint32_t *objs = PTR(r->objs_ptr), *counts = PTR(r->count_props_ptr), *props = PTR(r->props_ptr);
  const uint64_t* values = PTR(r->prop_values_ptr);
  memcpy(next, s, sizeof *next);
  size_t k = 0;
  for (uint32_t i = 0; i < r->count_objs; ++i) {
    struct vn_object o = vn_object(next, objs[i], 0);
    /* An id without properties refuses the whole request. */
    if (o.props == NULL) return refuse(v, ENOENT, "no object %u with properties", objs[i]);
    for (uint32_t j = 0; j < counts[i]; ++j, ++k) {
      int err = set_prop(next, o, objs[i], props[k], values[k], touched, v);
      if (err) return err;
    }
  }
  return check_state(next, s, r->flags, v);
}

/* The kernel checks this before it looks at the request. */
static int not_master(struct verdict* v) { return refuse(v, EACCES, "the file is not the DRM master"); }

static void log_result(int pid, const struct vn_text* what, int err, const char* ok, const struct verdict* v) {
  /* Each request leaves one log line: the given success text, or the errno name and the reason. */
  if (err == 0)
    vn_log(pid, "%s -> %s", what->buf, ok);
  else
    vn_log(pid, "%s -> %s: %s", what->buf, vn_errno_name(-err), v->reason);
}

int vn_atomic(struct vn_state* s, uint32_t file, void* arg) {
  const struct drm_mode_atomic* r = arg;
  /* The copy is made on the heap because the whole state is copied. */
  struct vn_state* next = malloc(sizeof *next);
  if (next == NULL) return -ENOMEM;
  struct vn_text what = {0};
  struct verdict v = {{0}};
  uint32_t touched = 0;
  /* The description is built before any check, so refused requests are logged as well. */
  describe_atomic(s, r, &what);
  /* The master check comes first, so a non-master file always gets -EACCES. */
  int err = vn_is_master(s, file) ? atomic_request(s, file, r, next, &touched, &v) : not_master(&v);
  int test_only = (r->flags & DRM_MODE_ATOMIC_TEST_ONLY) != 0;
  log_result(s->files[file].pid, &what, err, test_only ? "ok (test only)" : "ok", &v);
  /* A test-only request is checked and logged but never applied. */
  if (err == 0 && !test_only) apply(s, next, touched);
  free(next);
  return err;
}

/* ---- legacy mode set ---- */

static void plane_off(struct vn_state* s, uint32_t plane) {
  /* FB_ID and CRTC_ID are cleared together, as check_plane requires. */
  vn_set(&s->planes[plane].props, s, VN_FB_ID, 0);
  vn_set(&s->planes[plane].props, s, VN_CRTC_ID, 0);
}

/* Turns the CRTC off with its planes and connectors. */
static void crtc_off(struct vn_state* s, int crtc) {
  uint32_t id = s->crtcs[crtc].id;
  /* Clearing the mode also detaches the CRTC's planes and connectors, so check_state's rule that a
     mode and connectors come together still holds. */
  vn_set(&s->crtcs[crtc].props, s, VN_ACTIVE, 0);
  vn_set(&s->crtcs[crtc].props, s, VN_MODE_ID, 0);
  for (uint32_t i = 0; i < s->plane_count; ++i)
    if (vn_get(&s->planes[i].props, s, VN_CRTC_ID) == id) plane_off(s, i);
  for (uint32_t i = 0; i < s->connector_count; ++i)
    if (vn_get(&s->connectors[i].props, s, VN_CRTC_ID) == id) vn_set(&s->connectors[i].props, s, VN_CRTC_ID, 0);
}

static int set_crtc_mode(struct vn_state* next, const struct drm_mode_crtc* r, int crtc, uint32_t* touched,
                         struct verdict* v) {
  int primary = vn_primary_plane(next, crtc);
  const uint32_t* ids = PTR(r->set_connectors_ptr);
  uint32_t fb_id = r->fb_id;
  /* An fb_id of UINT32_MAX keeps the primary plane's current framebuffer. When there is none, the
     result is EINVAL, while an unknown explicit id gives ENOENT. */
  if (fb_id == UINT32_MAX) fb_id = primary >= 0 ? (uint32_t)vn_get(&next->planes[primary].props, next, VN_FB_ID) : 0;
  const struct vn_fb* fb = vn_fb(next, fb_id);
  if (fb == NULL) return refuse(v, r->fb_id == UINT32_MAX ? EINVAL : ENOENT, "no framebuffer %u", fb_id);
  struct drm_mode_modeinfo mode = r->mode;
  if (!vn_mode_valid(&mode)) return refuse(v, EINVAL, "the mode's timings are not usable");
  /* vrefresh is the pixel clock in kHz times 1000 over htotal times vtotal, rounded to nearest:
     148500 with 2200 by 1125 gives 60. */
  mode.vrefresh = (uint32_t)(((uint64_t)mode.clock * 1000 + (uint64_t)mode.htotal * mode.vtotal / 2) /
                             ((uint64_t)mode.htotal * mode.vtotal));
  char fourcc[5];
  vn_fourcc_text(fb->format, fourcc);
  if (primary < 0 || !plane_takes(&next->planes[primary], fb->format))
    return refuse(v, EINVAL, "the primary plane does not take format %s", fourcc);
  /* The mode must fit in the framebuffer from x,y. A 1920x1080 mode fits a 1920x1080 framebuffer
     at 0,0 but not at 1,0. */
  if (r->x + mode.hdisplay > fb->width || r->y + mode.vdisplay > fb->height)
    return refuse(v, ENOSPC, "framebuffer %u (%ux%u) is smaller than the mode at %u,%u", fb->id, fb->width, fb->height,
                  r->x, r->y);
  if (r->count_connectors == 0) return refuse(v, EINVAL, "a mode without connectors");
  for (uint32_t i = 0; i < r->count_connectors; ++i) {
    int k = vn_connector_index(next, ids[i]);
    /* An unreadable connector is treated as absent. */
    if (k < 0 || next->connectors[k].unreadable) return refuse(v, ENOENT, "no connector %u", ids[i]);
    if (!(next->encoders[next->connectors[k].encoder].crtc_mask & (1u << crtc)))
      return refuse(v, EINVAL, "connector %u cannot be driven by CRTC %u", ids[i], r->crtc_id);
  }
  /* The mode is copied into a new device-owned blob in the copy, and MODE_ID then points to it. */
  const struct vn_blob* blob = vn_new_blob(next, VN_OWNER_DEVICE, &mode, sizeof mode);
  if (blob == NULL) return refuse(v, ENOMEM, "no room for the mode");
  struct vn_props* crtc_props = &next->crtcs[crtc].props;
  vn_set(crtc_props, next, VN_ACTIVE, 1);
  vn_set(crtc_props, next, VN_MODE_ID, blob->id);
  struct vn_props* plane = &next->planes[primary].props;
  /* The primary plane shows the mode-sized region at x,y unscaled at the CRTC's origin, with
     source values in 16.16. */
  const uint64_t values[][2] = {{VN_CRTC_ID, r->crtc_id}, {VN_FB_ID, fb->id},     {VN_SRC_X, (uint64_t)r->x << 16},
                                {VN_SRC_Y, (uint64_t)r->y << 16}, {VN_SRC_W, (uint64_t)mode.hdisplay << 16},
                                {VN_SRC_H, (uint64_t)mode.vdisplay << 16}, {VN_CRTC_X, 0}, {VN_CRTC_Y, 0},
                                {VN_CRTC_W, mode.hdisplay}, {VN_CRTC_H, mode.vdisplay}};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) vn_set(plane, next, (enum vn_role)values[i][0], values[i][1]);
  /* Connectors already on this CRTC are detached first, so the given list replaces the old set
     rather than adding to it. */
  for (uint32_t i = 0; i < next->connector_count; ++i)
    if (vn_get(&next->connectors[i].props, next, VN_CRTC_ID) == r->crtc_id)
      vn_set(&next->connectors[i].props, next, VN_CRTC_ID, 0);
  for (uint32_t i = 0; i < r->count_connectors; ++i) {
    struct vn_props* props = &next->connectors[vn_connector_index(next, ids[i])].props;
    *touched |= crtc_bit(next, vn_get(props, next, VN_CRTC_ID));
    vn_set(props, next, VN_CRTC_ID, r->crtc_id);
  }
  /* A CRTC left without connectors goes off, as in the kernel. */
  for (uint32_t c = 0; c < next->crtc_count; ++c)
    if ((int)c != crtc && crtc_mode(next, (int)c) != NULL && crtc_connectors(next, (int)c) == 0) crtc_off(next, (int)c);
  return 0;
}

static int set_crtc_request(struct vn_state* s, const struct drm_mode_crtc* r, struct vn_state* next, uint32_t* touched,
                            struct verdict* v) {
  /* Positions must fit in 16 bits, which keeps x plus hdisplay from wrapping in set_crtc_mode. */
  if ((r->x & 0xffff0000u) || (r->y & 0xffff0000u)) return refuse(v, ERANGE, "position beyond 65535");
  int crtc = vn_crtc_index(s, r->crtc_id);
  if (crtc < 0) return refuse(v, ENOENT, "no CRTC %u", r->crtc_id);
  memcpy(next, s, sizeof *next);
  *touched = 1u << crtc;
  /* A request without a valid mode turns the CRTC off and must name no connectors. */
  if (r->mode_valid) return set_crtc_mode(next, r, crtc, touched, v);
  if (r->count_connectors > 0) return refuse(v, EINVAL, "connectors without a mode");
  crtc_off(next, crtc);
  return 0;
}

static void describe_set_crtc(const struct drm_mode_crtc* r, struct vn_text* t) {
  vn_append(t, "setcrtc crtc %u", r->crtc_id);
  if (!r->mode_valid) {
    vn_append(t, " off");
    return;
  }
  char mode[40];
  vn_mode_text(&r->mode, mode, sizeof mode);
  vn_append(t, " fb %u at %u,%u mode %s connectors", r->fb_id, r->x, r->y, mode);
  const uint32_t* ids = PTR(r->set_connectors_ptr);
  /* Connector ids are printed only when the pointer is not NULL. */
  for (uint32_t i = 0; i < r->count_connectors && ids != NULL; ++i) vn_append(t, " %u", ids[i]);
}

int vn_set_crtc(struct vn_state* s, uint32_t file, void* arg) {
  const struct drm_mode_crtc* r = arg;
  struct vn_state* next = malloc(sizeof *next);
  if (next == NULL) return -ENOMEM;
  struct vn_text what = {0};
  struct verdict v = {{0}};
  uint32_t touched = 0;
  describe_set_crtc(r, &what);
  /* Follows the same path as vn_atomic, except there is no test-only mode, so a request that
     passes is always applied. */
  int err = vn_is_master(s, file) ? set_crtc_request(s, r, next, &touched, &v) : not_master(&v);
  log_result(s->files[file].pid, &what, err, "ok", &v);
  if (err == 0) apply(s, next, touched);
  free(next);
  return err;
}
