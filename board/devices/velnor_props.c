/* Properties: definitions, the values objects hold, and the kernel's
 * checks of a value a client asks for. */
#include <limits.h>
#include <string.h>

#include "velnor.h"

#define ATOMIC DRM_MODE_PROP_ATOMIC

static int kind_is(const struct vn_prop* p, uint32_t kind) {
  /* Object and signed-range kinds are values inside the DRM_MODE_PROP_EXTENDED_TYPE field and are
     compared for equality. Older kinds are single flag bits and are tested as bits. */
  uint32_t extended = p->flags & DRM_MODE_PROP_EXTENDED_TYPE;
  return extended ? extended == kind : (p->flags & kind) != 0;
}

/* props->prop[i] indexes s->props. The value of the first attached property with the role is
   returned, and 0 when none has it, so 0 also stands for "absent". */
uint64_t vn_get(const struct vn_props* props, const struct vn_state* s, enum vn_role role) {
  for (uint32_t i = 0; i < props->count; ++i)
    if (s->props[props->prop[i]].role == (uint32_t)role) return props->value[i];
  return 0;
}

/* Every attached property with the role is updated. When none has it, nothing changes. */
void vn_set(struct vn_props* props, const struct vn_state* s, enum vn_role role, uint64_t value) {
  for (uint32_t i = 0; i < props->count; ++i)
    if (s->props[props->prop[i]].role == (uint32_t)role) props->value[i] = value;
}

/* Returns the position in this object's list, not in s->props, of the property with that id, or
   -1. */
int vn_prop_slot(const struct vn_props* props, const struct vn_state* s, uint32_t prop_id) {
  for (uint32_t i = 0; i < props->count; ++i)
    if (s->props[props->prop[i]].id == prop_id) return (int)i;
  return -1;
}

/* Only CRTC and framebuffer types are looked up, and any other object type counts as missing. */
static int object_exists(struct vn_state* s, uint32_t type, uint32_t id) {
  switch (type) {
    case DRM_MODE_OBJECT_CRTC:
      return vn_crtc_index(s, id) >= 0;
    case DRM_MODE_OBJECT_FB:
      return vn_fb(s, id) != NULL;
    default:
      return 0;
  }
}

int vn_value_valid(struct vn_state* s, const struct vn_prop* p, uint64_t value) {
  /* Unsigned ranges are inclusive at both ends. Signed ranges compare as int64, so a CRTC_X of -5,
     passed as its 64-bit two's complement, lies inside [INT_MIN, INT_MAX]. */
  if (kind_is(p, DRM_MODE_PROP_RANGE)) return value >= p->values[0] && value <= p->values[1];
  if (kind_is(p, DRM_MODE_PROP_SIGNED_RANGE))
    return (int64_t)value >= (int64_t)p->values[0] && (int64_t)value <= (int64_t)p->values[1];
  if (kind_is(p, DRM_MODE_PROP_ENUM)) {
    for (uint32_t i = 0; i < p->enum_count; ++i)
      if (p->enums[i].value == value) return 1;
    return 0;
  }
  if (kind_is(p, DRM_MODE_PROP_BITMASK)) {
    /* Enum values are bit numbers here. With the six rotation entries the mask is 0x3f, so
       rotate-0|rotate-180 (0x5) passes, while bit 6 fails. */
    uint64_t mask = 0;
    for (uint32_t i = 0; i < p->enum_count; ++i) mask |= 1ull << p->enums[i].value;
    return (value & ~mask) == 0;
  }
  /* 0 means "no object" and is always accepted. The object type comes from values[0], which
     add_object sets. */
  if (kind_is(p, DRM_MODE_PROP_OBJECT)) return value == 0 || (value <= UINT32_MAX && object_exists(s, (uint32_t)p->values[0], (uint32_t)value));
  if (kind_is(p, DRM_MODE_PROP_BLOB)) return value == 0 || (value <= UINT32_MAX && vn_blob(s, (uint32_t)value) != NULL);
  /* Any kind not matched above is rejected. */
  return 0;
}

int vn_add_prop(struct vn_state* s, const char* name, uint32_t flags, enum vn_role role) {
  /* The property is appended to s->props, and -1 is returned when it is full. The id comes from
     vn_new_id, and the name is cut to fit, keeping the zero byte left by memset. */
  if (s->prop_count >= VN_MAX_PROPS) return -1;
  struct vn_prop* p = &s->props[s->prop_count];
  memset(p, 0, sizeof *p);
  p->id = vn_new_id(s);
  p->flags = flags;
  p->role = role;
  strncpy(p->name, name, sizeof p->name - 1);
  return (int)s->prop_count++;
}

static int add_range(struct vn_state* s, const char* name, uint32_t flags, enum vn_role role, uint64_t min,
                     uint64_t max) {
  int i = vn_add_prop(s, name, flags, role);
  if (i < 0) return i;
  /* values[0] holds the minimum and values[1] the maximum, which vn_value_valid and GETPROPERTY
     read. */
  s->props[i].value_count = 2;
  s->props[i].values[0] = min;
  s->props[i].values[1] = max;
  return i;
}

static int add_object(struct vn_state* s, const char* name, enum vn_role role, uint32_t type) {
  int i = vn_add_prop(s, name, ATOMIC | DRM_MODE_PROP_OBJECT, role);
  if (i < 0) return i;
  s->props[i].value_count = 1;
  s->props[i].values[0] = type;
  return i;
}

/* An enum or bitmask: entries "name" with values 0, 1, 2... in order. */
static int add_list(struct vn_state* s, const char* name, uint32_t flags, enum vn_role role,
                    const char* const* names, uint32_t count) {
  int i = vn_add_prop(s, name, flags, role);
  if (i < 0) return i;
  struct vn_prop* p = &s->props[i];
  /* Entry e gets value e, so for a bitmask, entry e stands for bit e. Names are cut to fit their
     fields. */
  for (uint32_t e = 0; e < count && e < VN_MAX_ENUMS; ++e) {
    p->enums[e].value = e;
    strncpy(p->enums[e].name, names[e], sizeof p->enums[e].name - 1);
  }
  p->enum_count = count;
  p->value_count = count;
  return i;
}

int vn_attach(struct vn_props* props, int prop, uint64_t value) {
  /* A negative prop, such as one from a failed vn_add_prop, is refused, so a failed creation also
     makes the attach fail. The index is stored as 16 bits. */
  if (prop < 0 || props->count >= VN_MAX_OBJ_PROPS) return -1;
  props->prop[props->count] = (uint16_t)prop;
  props->value[props->count] = value;
  props->count++;
  return 0;
}

int vn_fixed_blob_prop(struct vn_state* s, const char* name) {
  return vn_add_prop(s, name, DRM_MODE_PROP_BLOB | DRM_MODE_PROP_IMMUTABLE, VN_EXTRA);
}

static const char* const kPlaneTypes[] = {"Overlay", "Primary", "Cursor"};
static const char* const kDpms[] = {"On", "Standby", "Suspend", "Off"};
static const char* const kLinkStatus[] = {"Good", "Bad"};

/* The properties every board has, in the order a kernel makes them. */
int vn_standard_props(struct vn_state* s) {
  /* The && chain stops at the first failure and returns -1, but properties added before it remain
     in s->props. */
  int ok = vn_fixed_blob_prop(s, "EDID") >= 0;
  ok = ok && add_list(s, "DPMS", DRM_MODE_PROP_ENUM, VN_EXTRA, kDpms, 4) >= 0;
  ok = ok && add_list(s, "link-status", DRM_MODE_PROP_ENUM, VN_EXTRA, kLinkStatus, 2) >= 0;
  ok = ok && add_range(s, "non-desktop", DRM_MODE_PROP_RANGE | DRM_MODE_PROP_IMMUTABLE, VN_EXTRA, 0, 1) >= 0;
  ok = ok && add_list(s, "type", DRM_MODE_PROP_ENUM | DRM_MODE_PROP_IMMUTABLE, VN_TYPE, kPlaneTypes, 3) >= 0;
  ok = ok && add_range(s, "SRC_X", ATOMIC | DRM_MODE_PROP_RANGE, VN_SRC_X, 0, UINT32_MAX) >= 0;
  ok = ok && add_range(s, "SRC_Y", ATOMIC | DRM_MODE_PROP_RANGE, VN_SRC_Y, 0, UINT32_MAX) >= 0;
  ok = ok && add_range(s, "SRC_W", ATOMIC | DRM_MODE_PROP_RANGE, VN_SRC_W, 0, UINT32_MAX) >= 0;
  ok = ok && add_range(s, "SRC_H", ATOMIC | DRM_MODE_PROP_RANGE, VN_SRC_H, 0, UINT32_MAX) >= 0;
  /* INT_MIN is stored as a sign-extended 64-bit value, so the int64 comparison in vn_value_valid
     recovers it. */
  ok = ok && add_range(s, "CRTC_X", ATOMIC | DRM_MODE_PROP_SIGNED_RANGE, VN_CRTC_X, (uint64_t)(int64_t)INT_MIN, INT_MAX) >= 0;
  ok = ok && add_range(s, "CRTC_Y", ATOMIC | DRM_MODE_PROP_SIGNED_RANGE, VN_CRTC_Y, (uint64_t)(int64_t)INT_MIN, INT_MAX) >= 0;
  ok = ok && add_range(s, "CRTC_W", ATOMIC | DRM_MODE_PROP_RANGE, VN_CRTC_W, 0, INT_MAX) >= 0;
  ok = ok && add_range(s, "CRTC_H", ATOMIC | DRM_MODE_PROP_RANGE, VN_CRTC_H, 0, INT_MAX) >= 0;
  ok = ok && add_object(s, "FB_ID", VN_FB_ID, DRM_MODE_OBJECT_FB) >= 0;
  ok = ok && add_object(s, "CRTC_ID", VN_CRTC_ID, DRM_MODE_OBJECT_CRTC) >= 0;
  ok = ok && add_range(s, "ACTIVE", ATOMIC | DRM_MODE_PROP_RANGE, VN_ACTIVE, 0, 1) >= 0;
  /* MODE_ID is a mutable blob, and its value must be 0 or the id of an existing blob. */
  ok = ok && vn_add_prop(s, "MODE_ID", ATOMIC | DRM_MODE_PROP_BLOB, VN_MODE_ID) >= 0;
  return ok ? 0 : -1;
}

int vn_prop_named(const struct vn_state* s, const char* name) {
  /* Returns the index in s->props of the first property with this exact name, or -1. */
  for (uint32_t i = 0; i < s->prop_count; ++i)
    if (strcmp(s->props[i].name, name) == 0) return (int)i;
  return -1;
}

int vn_zpos_prop(struct vn_state* s, uint64_t min, uint64_t max) {
  return add_range(s, "ZPOS", DRM_MODE_PROP_RANGE, VN_ZPOS, min, max);
}

static const char* const kRotations[] = {"rotate-0", "rotate-90", "rotate-180", "rotate-270", "reflect-x", "reflect-y"};

int vn_rotation_prop(struct vn_state* s) {
  /* A bitmask whose bit e is entry e: rotate-90 is bit 1 (value 2), and reflect-y is bit 5 (value
     32). */
  return add_list(s, "rotation", DRM_MODE_PROP_BITMASK, VN_ROTATION, kRotations, 6);
}

