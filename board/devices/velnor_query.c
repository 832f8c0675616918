/* Requests that read the device: version, capabilities, resources,
 * objects, properties and blobs. Lists are copied into the caller's arrays
 * the way the kernel copies them (some up to the caller's count, some only
 * when the whole list fits), and the count is always set to the full one. */
#include <errno.h>
#include <string.h>

#include "velnor.h"

/* Turns the 64-bit user-pointer fields of the request structures into C pointers. */
#define PTR(p) ((void*)(uintptr_t)(p))

/* At most *length bytes are copied, with no terminator, and then *length is set to the full
   length. With a buffer length of 3, "velnor" copies "vel" and reports 6. A NULL buffer only
   reports the length. */
static void copy_text(const char* value, __kernel_size_t* length, char* buf) {
  size_t n = strlen(value);
  if (buf != NULL) memcpy(buf, value, n < *length ? n : *length);
  *length = n;
}

int vn_version(struct vn_state* s, uint32_t file, void* arg) {
  (void)s, (void)file;
  struct drm_version* v = arg;
  v->version_major = 1;
  v->version_minor = 0;
  v->version_patchlevel = 0;
  /* Clients call once to learn the lengths and again with buffers of that size, and copy_text
     handles both calls. */
  copy_text("velnor", &v->name_len, v->name);
  copy_text("20210315", &v->date_len, v->date);
  copy_text("Velnor SoC display subsystem", &v->desc_len, v->desc);
  return 0;
}

int vn_get_unique(struct vn_state* s, uint32_t file, void* arg) {
  (void)s, (void)file;
  ((struct drm_unique*)arg)->unique_len = 0;
  return 0;
}

/* Any capability not listed here makes GET_CAP fail with EINVAL. */
static const struct {
  uint64_t cap, value;
} kCaps[] = {
    {DRM_CAP_DUMB_BUFFER, 1},          {DRM_CAP_VBLANK_HIGH_CRTC, 1},     {DRM_CAP_DUMB_PREFERRED_DEPTH, 24},
    {DRM_CAP_DUMB_PREFER_SHADOW, 0},   {DRM_CAP_PRIME, DRM_PRIME_CAP_EXPORT}, {DRM_CAP_TIMESTAMP_MONOTONIC, 1},
    {DRM_CAP_ASYNC_PAGE_FLIP, 0},      {DRM_CAP_CURSOR_WIDTH, 64},        {DRM_CAP_CURSOR_HEIGHT, 64},
    {DRM_CAP_ADDFB2_MODIFIERS, 0},     {DRM_CAP_PAGE_FLIP_TARGET, 0},     {DRM_CAP_CRTC_IN_VBLANK_EVENT, 1},
    {DRM_CAP_SYNCOBJ, 0},              {DRM_CAP_SYNCOBJ_TIMELINE, 0},
};

int vn_get_cap(struct vn_state* s, uint32_t file, void* arg) {
  (void)s, (void)file;
  struct drm_get_cap* c = arg;
  for (size_t i = 0; i < sizeof kCaps / sizeof kCaps[0]; ++i)
    if (kCaps[i].cap == c->capability) {
      c->value = kCaps[i].value;
      return 0;
    }
  return -EINVAL;
}

int vn_set_client_cap(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_set_client_cap* c = arg;
  /* Client capabilities are kept per file slot, so each open file negotiates its own. */
  struct vn_file* f = &s->files[file];
  switch (c->capability) {
    case DRM_CLIENT_CAP_STEREO_3D:
      if (c->value > 1) return -EINVAL;
      f->stereo = (uint32_t)c->value;
      return 0;
    case DRM_CLIENT_CAP_UNIVERSAL_PLANES:
      if (c->value > 1) return -EINVAL;
      f->universal_planes = (uint32_t)c->value;
      return 0;
    case DRM_CLIENT_CAP_ATOMIC:
      /* Atomic accepts 0 to 2. Setting it, even to 0, also turns on universal planes and aspect
         ratio. */
      if (c->value > 2) return -EINVAL;
      f->atomic = (uint32_t)c->value;
      f->universal_planes = f->aspect_ratio = 1;
      return 0;
    case DRM_CLIENT_CAP_ASPECT_RATIO:
      if (c->value > 1) return -EINVAL;
      f->aspect_ratio = (uint32_t)c->value;
      return 0;
    case DRM_CLIENT_CAP_WRITEBACK_CONNECTORS:
      /* Writeback is accepted only after the atomic capability is nonzero on this file. */
      if (!f->atomic || c->value > 1) return -EINVAL;
      f->writeback = (uint32_t)c->value;
      return 0;
    default:
      return -EINVAL;
  }
}

/* Copies up to the caller's count of ids and returns the full count. */
struct id_list {
  /* out may be NULL, and then ids are only counted. */
  uint32_t* out;
  /* room is the caller's array size, and count grows past it to the full total. */
  uint32_t room, count;
};

static void put_id(struct id_list* l, uint32_t id) {
  /* An id is written only while there is room, but the count always grows. */
  if (l->out != NULL && l->count < l->room) l->out[l->count] = id;
  l->count++;
}

/* Framebuffers are listed only when this file owns them, while CRTCs, connectors and encoders are
   listed for everyone. With room 2 and 3 CRTCs, two ids are written and count_crtcs becomes 3. */
int vn_get_resources(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_card_res* r = arg;
  struct id_list fbs = {PTR(r->fb_id_ptr), r->count_fbs, 0}, crtcs = {PTR(r->crtc_id_ptr), r->count_crtcs, 0},
                 connectors = {PTR(r->connector_id_ptr), r->count_connectors, 0},
                 encoders = {PTR(r->encoder_id_ptr), r->count_encoders, 0};
  for (int i = 0; i < VN_MAX_FBS; ++i)
    if (s->fbs[i].id != 0 && s->fbs[i].file == file) put_id(&fbs, s->fbs[i].id);
  for (uint32_t i = 0; i < s->crtc_count; ++i) put_id(&crtcs, s->crtcs[i].id);
  for (uint32_t i = 0; i < s->connector_count; ++i) put_id(&connectors, s->connectors[i].id);
  for (uint32_t i = 0; i < s->encoder_count; ++i) put_id(&encoders, s->encoders[i].id);
  r->count_fbs = fbs.count;
  r->count_crtcs = crtcs.count;
  r->count_connectors = connectors.count;
  r->count_encoders = encoders.count;
  r->min_width = 0;
  r->min_height = 0;
  r->max_width = VN_MAX_WIDTH;
  r->max_height = VN_MAX_HEIGHT;
  return 0;
}

int vn_get_crtc(struct vn_state* s, uint32_t file, void* arg) {
  (void)file;
  struct drm_mode_crtc* r = arg;
  int c = vn_crtc_index(s, r->crtc_id);
  if (c < 0) return -ENOENT;
  const struct vn_props* props = &s->crtcs[c].props;
  r->gamma_size = 0;
  r->fb_id = 0;
  r->x = r->y = 0;
  int primary = vn_primary_plane(s, c);
  /* The framebuffer and offset are reported only when the CRTC's primary plane is currently bound
     to this CRTC. Otherwise they stay 0. */
  if (primary >= 0 && vn_get(&s->planes[primary].props, s, VN_CRTC_ID) == r->crtc_id) {
    const struct vn_props* plane = &s->planes[primary].props;
    r->fb_id = (uint32_t)vn_get(plane, s, VN_FB_ID);
    /* SRC_X and SRC_Y hold 16.16 fixed point, so the shift yields whole pixels: 0x000A0000 gives
       10. */
    r->x = (uint32_t)(vn_get(plane, s, VN_SRC_X) >> 16);
    r->y = (uint32_t)(vn_get(plane, s, VN_SRC_Y) >> 16);
  }
  /* A MODE_ID of 0, or one naming no blob, reports mode_valid 0 with a zeroed mode. */
  struct vn_blob* mode = vn_blob(s, (uint32_t)vn_get(props, s, VN_MODE_ID));
  r->mode_valid = mode != NULL;
  if (mode != NULL)
    memcpy(&r->mode, mode->data, sizeof r->mode);
  else
    memset(&r->mode, 0, sizeof r->mode);
  return 0;
}

/* The CRTC driving a connector that goes through this encoder, or 0. */
static uint32_t encoder_crtc(const struct vn_state* s, uint32_t encoder) {
  /* encoder is an index into s->encoders, not an id. The first readable connector using it with a
     nonzero CRTC_ID decides the result. */
  for (uint32_t i = 0; i < s->connector_count; ++i)
    if (s->connectors[i].encoder == encoder && !s->connectors[i].unreadable) {
      uint32_t crtc = (uint32_t)vn_get(&s->connectors[i].props, s, VN_CRTC_ID);
      if (crtc != 0) return crtc;
    }
  return 0;
}

int vn_get_encoder(struct vn_state* s, uint32_t file, void* arg) {
  (void)file;
  struct drm_mode_get_encoder* r = arg;
  int e = vn_encoder_index(s, r->encoder_id);
  if (e < 0) return -ENOENT;
  r->encoder_type = s->encoders[e].type;
  r->crtc_id = encoder_crtc(s, (uint32_t)e);
  r->possible_crtcs = s->encoders[e].crtc_mask;
  /* Each encoder reports only itself as a possible clone. */
  r->possible_clones = 1u << e;
  return 0;
}

/* An object's properties, atomic ones only for atomic clients, copied up to
 * the caller's count. */
static int put_props(const struct vn_state* s, const struct vn_props* props, const struct vn_file* f,
                     uint64_t ids_ptr, uint64_t values_ptr, uint32_t* count) {
  /* For a non-atomic file, atomic properties are skipped and left out of the count too. Either
     output pointer may be NULL. */
  uint32_t* ids = PTR(ids_ptr);
  uint64_t* values = PTR(values_ptr);
  uint32_t n = 0;
  for (uint32_t i = 0; i < props->count; ++i) {
    const struct vn_prop* p = &s->props[props->prop[i]];
    if ((p->flags & DRM_MODE_PROP_ATOMIC) && !f->atomic) continue;
    if (n < *count) {
      if (ids != NULL) ids[n] = p->id;
      if (values != NULL) values[n] = props->value[i];
    }
    n++;
  }
  *count = n;
  return 0;
}

int vn_get_connector(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_get_connector* r = arg;
  int k = vn_connector_index(s, r->connector_id);
  if (k < 0 || s->connectors[k].unreadable) return -ENOENT;
  const struct vn_connector* c = &s->connectors[k];
  /* Modes are copied only when the whole list fits, so with count_modes 2 and 3 modes nothing is
     copied and 3 is reported. */
  if (r->count_modes >= c->mode_count && c->mode_count > 0 && r->modes_ptr != 0)
    memcpy(PTR(r->modes_ptr), c->modes, c->mode_count * sizeof c->modes[0]);
  r->count_modes = c->mode_count;
  /* Each connector has exactly one encoder, which is written when the caller leaves room for one. */
  if (r->count_encoders >= 1 && r->encoders_ptr != 0) *(uint32_t*)PTR(r->encoders_ptr) = s->encoders[c->encoder].id;
  r->count_encoders = 1;
  /* The current encoder is reported only while the connector's CRTC_ID is nonzero. */
  r->encoder_id = vn_get(&c->props, s, VN_CRTC_ID) != 0 ? s->encoders[c->encoder].id : 0;
  r->connector_type = c->type;
  r->connector_type_id = c->type_id;
  r->connection = c->connection;
  r->mm_width = c->mm_width;
  r->mm_height = c->mm_height;
  r->subpixel = 0; /* unknown */
  return put_props(s, &c->props, &s->files[file], r->props_ptr, r->prop_values_ptr, &r->count_props);
}

int vn_get_property(struct vn_state* s, uint32_t file, void* arg) {
  (void)file;
  struct drm_mode_get_property* r = arg;
  const struct vn_prop* p = NULL;
  /* The loop does not stop at a match, so the last property with the id is used. */
  for (uint32_t i = 0; i < s->prop_count; ++i)
    if (s->props[i].id == r->prop_id) p = &s->props[i];
  if (p == NULL) return -ENOENT;
  r->flags = p->flags;
  memset(r->name, 0, sizeof r->name);
  /* The name is copied with its final byte left zero, so it is always terminated. */
  memcpy(r->name, p->name, sizeof r->name - 1);
  int listed = (p->flags & (DRM_MODE_PROP_ENUM | DRM_MODE_PROP_BITMASK)) != 0;
  /* Enums and bitmasks report their entry values, blobs report none, and other kinds report
     value_count values, such as a range's minimum and maximum. */
  uint32_t value_count = listed ? p->enum_count : (p->flags & DRM_MODE_PROP_BLOB) ? 0 : p->value_count;
  uint64_t* values = PTR(r->values_ptr);
  /* The values are copied only when all of them fit. */
  if (value_count > 0 && r->count_values >= value_count && values != NULL)
    for (uint32_t i = 0; i < value_count; ++i) values[i] = listed ? p->enums[i].value : p->values[i];
  r->count_values = value_count;
  struct drm_mode_property_enum* enums = PTR(r->enum_blob_ptr);
  if (listed) {
    /* Enum entries, by contrast, are copied up to the caller's count. */
    for (uint32_t i = 0; i < p->enum_count && enums != NULL; ++i)
      if (i < r->count_enum_blobs) enums[i] = p->enums[i];
    r->count_enum_blobs = p->enum_count;
  } else {
    r->count_enum_blobs = 0;
  }
  return 0;
}

int vn_get_prop_blob(struct vn_state* s, uint32_t file, void* arg) {
  (void)file;
  struct drm_mode_get_blob* r = arg;
  const struct vn_blob* b = vn_blob(s, r->blob_id);
  if (b == NULL) return -ENOENT;
  /* Data is copied only when the caller's length equals the blob's length exactly. Otherwise only
     the length is reported. */
  if (r->length == b->length && r->data != 0) memcpy(PTR(r->data), b->data, b->length);
  r->length = b->length;
  return 0;
}

int vn_get_plane_resources(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_get_plane_res* r = arg;
  struct id_list planes = {PTR(r->plane_id_ptr), r->count_planes, 0};
  /* Overlay planes are always listed, and primary and cursor planes only after the file enables
     universal planes. */
  for (uint32_t i = 0; i < s->plane_count; ++i)
    if (s->planes[i].type == VN_PLANE_OVERLAY || s->files[file].universal_planes)
      put_id(&planes, s->planes[i].id);
  r->count_planes = planes.count;
  return 0;
}

int vn_get_plane(struct vn_state* s, uint32_t file, void* arg) {
  (void)file;
  struct drm_mode_get_plane* r = arg;
  int i = vn_plane_index(s, r->plane_id);
  if (i < 0) return -ENOENT;
  const struct vn_plane* p = &s->planes[i];
  r->crtc_id = (uint32_t)vn_get(&p->props, s, VN_CRTC_ID);
  r->fb_id = (uint32_t)vn_get(&p->props, s, VN_FB_ID);
  r->possible_crtcs = p->crtc_mask;
  r->gamma_size = 0;
  /* Formats are copied only when the whole list fits, and the full count is always reported. */
  if (p->format_count > 0 && r->count_format_types >= p->format_count && r->format_type_ptr != 0)
    memcpy(PTR(r->format_type_ptr), p->formats, p->format_count * sizeof p->formats[0]);
  r->count_format_types = p->format_count;
  return 0;
}

/* Whether an object without properties (an encoder, framebuffer, blob or
 * property) has this id and type (0: any type). */
static int known_without_props(struct vn_state* s, uint32_t id, uint32_t type) {
  /* Records whether any property has this id. Type 0 lets every kind of object match. */
  int property = 0;
  for (uint32_t i = 0; i < s->prop_count; ++i) property |= s->props[i].id == id;
  return ((type == 0 || type == DRM_MODE_OBJECT_ENCODER) && vn_encoder_index(s, id) >= 0) ||
         ((type == 0 || type == DRM_MODE_OBJECT_FB) && vn_fb(s, id) != NULL) ||
         ((type == 0 || type == DRM_MODE_OBJECT_BLOB) && vn_blob(s, id) != NULL) ||
         ((type == 0 || type == DRM_MODE_OBJECT_PROPERTY) && property);
}

int vn_obj_get_properties(struct vn_state* s, uint32_t file, void* arg) {
  struct drm_mode_obj_get_properties* r = arg;
  struct vn_object o = vn_object(s, r->obj_id, r->obj_type);
  /* An object that exists but has no properties fails with EINVAL, and an unknown id with ENOENT. */
  if (o.props == NULL) return known_without_props(s, r->obj_id, r->obj_type) ? -EINVAL : -ENOENT;
  return put_props(s, o.props, &s->files[file], r->props_ptr, r->prop_values_ptr, &r->count_props);
}
