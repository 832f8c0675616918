/* The display hardware of a board, read from its topology text
 * (/vboard/drm/topology), one object per line:
 *
 *   crtc ID NAME
 *   encoder ID TYPE CRTC_ID...
 *   connector ID TYPE ENCODER_ID connected|disconnected WxH_MM [unreadable] [MODE...]
 *   plane ID primary|overlay|cursor CRTC_ID zpos MIN-MAX [rotation] formats [FOURCC...]
 *   scaling primary|overlay|cursor up N down M
 *                                 planes of that kind show a source up to N times
 *                                 enlarged and down to 1/M of its size (without
 *                                 the line: no scaling)
 *   blob OBJECT_ID NAME TEXT      an immutable blob property holding TEXT and a NUL
 *   start CRTC_ID CONNECTOR_ID    the CRTC drives the connector in its first mode
 *
 * and the choices `vboard new` appends:
 *
 *   crtcs inactive                no CRTC starts active
 *   connectors disconnected       no connector is connected (and none has modes)
 *   mode WxH@HZ                   connectors that offer this mode list it first
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velnor.h"

/* Pairs a topology word with the DRM or plane-type code it stands for. */
struct name_code {
  const char* name;
  uint32_t code;
};

static const struct name_code kEncoderTypes[] = {
    {"none", DRM_MODE_ENCODER_NONE}, {"DAC", DRM_MODE_ENCODER_DAC},     {"TMDS", DRM_MODE_ENCODER_TMDS},
    {"LVDS", DRM_MODE_ENCODER_LVDS}, {"TVDAC", DRM_MODE_ENCODER_TVDAC}, {"Virtual", DRM_MODE_ENCODER_VIRTUAL},
    {"DSI", DRM_MODE_ENCODER_DSI},   {"DPMST", DRM_MODE_ENCODER_DPMST},
};

static const struct name_code kConnectorTypes[] = {
    {"VGA", DRM_MODE_CONNECTOR_VGA},       {"DVI-I", DRM_MODE_CONNECTOR_DVII},
    {"DVI-D", DRM_MODE_CONNECTOR_DVID},    {"composite", DRM_MODE_CONNECTOR_Composite},
    {"LVDS", DRM_MODE_CONNECTOR_LVDS},     {"DP", DRM_MODE_CONNECTOR_DisplayPort},
    {"HDMI-A", DRM_MODE_CONNECTOR_HDMIA},  {"TV", DRM_MODE_CONNECTOR_TV},
    {"eDP", DRM_MODE_CONNECTOR_eDP},       {"Virtual", DRM_MODE_CONNECTOR_VIRTUAL},
    {"DSI", DRM_MODE_CONNECTOR_DSI},
};

static const struct name_code kPlaneTypes[] = {
    {"overlay", VN_PLANE_OVERLAY}, {"primary", VN_PLANE_PRIMARY}, {"cursor", VN_PLANE_CURSOR}};

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* Matches exactly and case-sensitively. A NULL name, as from a missing word, finds nothing. */
static int code_of(const struct name_code* table, size_t n, const char* name, uint32_t* code) {
  for (size_t i = 0; i < n && name != NULL; ++i)
    if (strcmp(table[i].name, name) == 0) {
      *code = table[i].code;
      return 1;
    }
  return 0;
}

/* Per-plane and per-object settings kept until the properties are made. */
struct pending {
  /* Indexed like s->planes. Filled by parse_plane and read by attach_plane_props. */
  uint32_t zpos_min[VN_MAX_PLANES], zpos_max[VN_MAX_PLANES];
  /* Set to 1 when the plane line has the rotation word. */
  uint8_t rotation[VN_MAX_PLANES];
  uint32_t scale_up[3], scale_down[3]; /* by plane type; 0: none given */
  /* At most four blob lines are kept until build. */
  struct {
    uint32_t object;
    char name[DRM_PROP_NAME_LEN];
    char text[VN_BLOB_SIZE];
  } blobs[4];
  int blob_count;
  /* CRTC and connector ids as written. Only start_crtc checks them. */
  struct {
    uint32_t crtc, connector;
  } starts[VN_MAX_CRTCS];
  int start_count;
  int crtcs_inactive, connectors_disconnected;
  /* The mode name from a mode line, applied by put_mode_first. */
  char first_mode[32];
};

/* Continues the tokenising started in parse_line and returns NULL at the end of the line. */
static char* next_word(char** rest) {
  return strtok_r(NULL, " \t\r\n", rest);
}

/* Accepts a whole decimal word from 1 to 1023, the same range vn_new_id hands out. *id is written
   even when the word is rejected. */
static int parse_id(const char* word, uint32_t* id) {
  if (word == NULL) return 0;
  char* end;
  unsigned long v = strtoul(word, &end, 10);
  *id = (uint32_t)v;
  return *end == '\0' && v > 0 && v < 1024;
}

/* Turns all remaining words into a mask of CRTC indices. Each id must name a CRTC declared on an
   earlier line, and at least one is needed. */
static int crtc_mask_of(const struct vn_state* s, char** rest, uint32_t* mask) {
  *mask = 0;
  for (char* w; (w = next_word(rest)) != NULL;) {
    uint32_t id;
    int i;
    if (!parse_id(w, &id) || (i = vn_crtc_index(s, id)) < 0) return 0;
    *mask |= 1u << i;
  }
  return *mask != 0;
}

/* The entry is filled in place but counted only on success. A failing line stops the load anyway. */
static int parse_crtc(struct vn_state* s, struct pending* p, char** rest) {
  (void)p;
  if (s->crtc_count >= VN_MAX_CRTCS) return 0;
  struct vn_crtc* c = &s->crtcs[s->crtc_count];
  const char* name;
  if (!parse_id(next_word(rest), &c->id) || (name = next_word(rest)) == NULL) return 0;
  /* Longer names are cut. The last byte stays zero because the state was zeroed by calloc in
     make_state. */
  strncpy(c->name, name, sizeof c->name - 1);
  s->crtc_count++;
  return 1;
}

static int parse_encoder(struct vn_state* s, struct pending* p, char** rest) {
  (void)p;
  if (s->encoder_count >= VN_MAX_ENCODERS) return 0;
  struct vn_encoder* e = &s->encoders[s->encoder_count];
  if (!parse_id(next_word(rest), &e->id) || !code_of(kEncoderTypes, COUNT(kEncoderTypes), next_word(rest), &e->type) ||
      !crtc_mask_of(s, rest, &e->crtc_mask))
    return 0;
  s->encoder_count++;
  return 1;
}

static int parse_connector(struct vn_state* s, struct pending* p, char** rest) {
  (void)p;
  if (s->connector_count >= VN_MAX_CONNECTORS) return 0;
  struct vn_connector* c = &s->connectors[s->connector_count];
  uint32_t encoder;
  const char *status, *size;
  if (!parse_id(next_word(rest), &c->id) ||
      !code_of(kConnectorTypes, COUNT(kConnectorTypes), next_word(rest), &c->type) ||
      !parse_id(next_word(rest), &encoder) || (status = next_word(rest)) == NULL || (size = next_word(rest)) == NULL ||
      sscanf(size, "%ux%u", &c->mm_width, &c->mm_height) != 2)
    return 0;
  int e = vn_encoder_index(s, encoder);
  if (e < 0) return 0;
  /* Stores the encoder's index, not its id. */
  c->encoder = (uint32_t)e;
  if (strcmp(status, "connected") == 0)
    c->connection = VN_CONNECTED;
  else if (strcmp(status, "disconnected") == 0)
    c->connection = VN_DISCONNECTED;
  else
    return 0;
  /* type_id numbers the connectors of a type from 1 in file order, so the second HDMI-A line gets
     2. */
  for (uint32_t i = 0; i < s->connector_count; ++i)
    if (s->connectors[i].type == c->type) c->type_id++;
  c->type_id++;
  /* The remaining words are modes, in order, and "unreadable" may appear among them. The first
     mode is marked preferred. */
  for (char* w; (w = next_word(rest)) != NULL;) {
    if (strcmp(w, "unreadable") == 0) {
      c->unreadable = 1;
      continue;
    }
    if (c->mode_count >= VN_MAX_MODES || !vn_mode_by_name(w, &c->modes[c->mode_count])) return 0;
    if (c->mode_count == 0) c->modes[0].type |= DRM_MODE_TYPE_PREFERRED;
    c->mode_count++;
  }
  s->connector_count++;
  return 1;
}

/* Unlike the bracketed syntax in the file header, zpos MIN-MAX and the formats word are required
   here. rotation is optional and must come between them. */
static int parse_plane(struct vn_state* s, struct pending* p, char** rest) {
  if (s->plane_count >= VN_MAX_PLANES) return 0;
  uint32_t index = s->plane_count;
  struct vn_plane* plane = &s->planes[index];
  uint32_t crtc;
  int c;
  const char* zpos = NULL;
  if (!parse_id(next_word(rest), &plane->id) ||
      !code_of(kPlaneTypes, COUNT(kPlaneTypes), next_word(rest), &plane->type) ||
      !parse_id(next_word(rest), &crtc) || (c = vn_crtc_index(s, crtc)) < 0)
    return 0;
  /* A plane belongs to exactly one CRTC. */
  plane->crtc_mask = 1u << c;
  char* w = next_word(rest);
  if (w != NULL && strcmp(w, "zpos") == 0) {
    zpos = next_word(rest);
    w = next_word(rest);
  }
  if (zpos == NULL || sscanf(zpos, "%u-%u", &p->zpos_min[index], &p->zpos_max[index]) != 2) return 0;
  if (w != NULL && strcmp(w, "rotation") == 0) {
    p->rotation[index] = 1;
    w = next_word(rest);
  }
  if (w == NULL || strcmp(w, "formats") != 0) return 0;
  /* Each format must be one vn_format knows. An empty list is accepted. */
  while ((w = next_word(rest)) != NULL) {
    uint32_t fourcc = vn_fourcc_of(w);
    if (plane->format_count >= VN_MAX_FORMATS || vn_format(fourcc) == NULL) return 0;
    plane->formats[plane->format_count++] = fourcc;
  }
  s->plane_count++;
  return 1;
}

/* Both up and down must be given, in that order, each from 1 to 256. A later line for the same
   type overwrites an earlier one. */
static int parse_scaling(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  uint32_t type, up, down;
  const char *up_word = NULL, *down_word = NULL;
  if (!code_of(kPlaneTypes, COUNT(kPlaneTypes), next_word(rest), &type)) return 0;
  const char* w = next_word(rest);
  if (w != NULL && strcmp(w, "up") == 0) up_word = next_word(rest);
  w = next_word(rest);
  if (w != NULL && strcmp(w, "down") == 0) down_word = next_word(rest);
  if (!parse_id(up_word, &up) || !parse_id(down_word, &down) || up > 256 || down > 256) return 0;
  p->scale_up[type] = up;
  p->scale_down[type] = down;
  return 1;
}

static int parse_blob(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  if (p->blob_count >= (int)COUNT(p->blobs)) return 0;
  const char *name, *text;
  /* The text is a single word, since words are split at whitespace. */
  if (!parse_id(next_word(rest), &p->blobs[p->blob_count].object) || (name = next_word(rest)) == NULL ||
      (text = next_word(rest)) == NULL || strlen(name) >= DRM_PROP_NAME_LEN || strlen(text) >= VN_BLOB_SIZE)
    return 0;
  strcpy(p->blobs[p->blob_count].name, name);
  strcpy(p->blobs[p->blob_count].text, text);
  p->blob_count++;
  return 1;
}

static int parse_start(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  if (p->start_count >= VN_MAX_CRTCS) return 0;
  if (!parse_id(next_word(rest), &p->starts[p->start_count].crtc) ||
      !parse_id(next_word(rest), &p->starts[p->start_count].connector))
    return 0;
  p->start_count++;
  return 1;
}

static int parse_crtcs(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  const char* w = next_word(rest);
  /* Only "crtcs inactive" is accepted. Any other word fails the line. */
  p->crtcs_inactive = w != NULL && strcmp(w, "inactive") == 0;
  return p->crtcs_inactive;
}

static int parse_connectors(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  const char* w = next_word(rest);
  /* Only "connectors disconnected" is accepted. Any other word fails the line. */
  p->connectors_disconnected = w != NULL && strcmp(w, "disconnected") == 0;
  return p->connectors_disconnected;
}

static int parse_mode(struct vn_state* s, struct pending* p, char** rest) {
  (void)s;
  const char* w = next_word(rest);
  struct drm_mode_modeinfo mode;
  /* The name is checked now, so a bad mode fails at its own line, but it is applied only in build. */
  if (w == NULL || !vn_mode_by_name(w, &mode)) return 0;
  snprintf(p->first_mode, sizeof p->first_mode, "%s", w);
  return 1;
}

static const struct {
  const char* keyword;
  int (*parse)(struct vn_state*, struct pending*, char**);
} kDirectives[] = {
    {"crtc", parse_crtc},     {"encoder", parse_encoder},       {"connector", parse_connector},
    {"plane", parse_plane},   {"scaling", parse_scaling},       {"blob", parse_blob},
    {"start", parse_start},   {"crtcs", parse_crtcs},           {"connectors", parse_connectors},
    {"mode", parse_mode},
};

static int parse_line(struct vn_state* s, struct pending* p, char* line) {
  char* rest;
  char* keyword = strtok_r(line, " \t\r\n", &rest);
  /* Blank lines and lines whose first word starts with # pass. */
  if (keyword == NULL || keyword[0] == '#') return 1;
  for (size_t i = 0; i < COUNT(kDirectives); ++i)
    if (strcmp(kDirectives[i].keyword, keyword) == 0) return kDirectives[i].parse(s, p, &rest);
  /* An unknown keyword fails the line. */
  return 0;
}

/* Stops at the first line not understood and reports its number on stderr. */
static int load(struct vn_state* s, struct pending* p, FILE* in) {
  char line[1024];
  for (int number = 1; fgets(line, sizeof line, in) != NULL; ++number)
    if (!parse_line(s, p, line)) {
      fprintf(stderr, "velnor: " VN_TOPOLOGY ":%d: not understood\n", number);
      return 0;
    }
  return 1;
}

/* ---- the starting state ---- */

static void put_mode_first(struct vn_connector* c, const char* name) {
  /* Modes match on width, height, refresh and clock. The first match from index 1 moves to the
     front and the modes before it shift down, so [A, B, C] with C wanted becomes [C, A, B]. The
     preferred flag stays on the mode it was set on. An unknown name or no match leaves the list
     unchanged. */
  struct drm_mode_modeinfo wanted;
  if (!vn_mode_by_name(name, &wanted)) return;
  for (uint32_t i = 1; i < c->mode_count; ++i) {
    if (c->modes[i].hdisplay != wanted.hdisplay || c->modes[i].vdisplay != wanted.vdisplay ||
        c->modes[i].vrefresh != wanted.vrefresh || c->modes[i].clock != wanted.clock)
      continue;
    struct drm_mode_modeinfo mode = c->modes[i];
    memmove(&c->modes[1], &c->modes[0], i * sizeof mode);
    c->modes[0] = mode;
    return;
  }
}

/* Lights a CRTC in the connector's first mode, provided the connector's encoder can reach that
   CRTC. A connector without modes is accepted but left off. The mode blob is device-owned, so
   vn_collect frees it once MODE_ID no longer holds it. */
static int start_crtc(struct vn_state* s, uint32_t crtc_id, uint32_t connector_id) {
  int crtc = vn_crtc_index(s, crtc_id), k = vn_connector_index(s, connector_id);
  if (crtc < 0 || k < 0) return 0;
  struct vn_connector* c = &s->connectors[k];
  if (!(s->encoders[c->encoder].crtc_mask & (1u << crtc))) return 0;
  if (c->mode_count == 0) return 1;
  struct vn_blob* mode = vn_new_blob(s, VN_OWNER_DEVICE, &c->modes[0], sizeof c->modes[0]);
  if (mode == NULL) return 0;
  vn_set(&s->crtcs[crtc].props, s, VN_ACTIVE, 1);
  vn_set(&s->crtcs[crtc].props, s, VN_MODE_ID, mode->id);
  vn_set(&c->props, s, VN_CRTC_ID, crtc_id);
  return 1;
}

/* Position of a plane among the planes of its CRTC. */
static uint32_t rank_on_crtc(const struct vn_state* s, uint32_t index) {
  /* Counts earlier planes with the same CRTC mask, which ranks planes in file order. */
  uint32_t rank = 0;
  for (uint32_t i = 0; i < index; ++i)
    if (s->planes[i].crtc_mask == s->planes[index].crtc_mask) ++rank;
  return rank;
}

static int attach_plane_props(struct vn_state* s, const struct pending* p, uint32_t i) {
  static const char* const kNames[] = {"type",   "FB_ID",  "CRTC_ID", "CRTC_X", "CRTC_Y", "CRTC_W",
                                       "CRTC_H", "SRC_X", "SRC_Y",   "SRC_W",  "SRC_H"};
  struct vn_plane* plane = &s->planes[i];
  /* min_scale and max_scale are 16.16 values. up 2 gives 32768 (0.5) and down 4 gives 262144
     (4.0). Without a scaling line both are 65536. */
  const uint32_t up = p->scale_up[plane->type], down = p->scale_down[plane->type];
  plane->min_scale = up ? (1u << 16) / up : 1u << 16;
  plane->max_scale = down ? down << 16 : 1u << 16;
  /* Only type gets a value, the plane type. The other properties start at 0. */
  for (size_t k = 0; k < COUNT(kNames); ++k)
    if (vn_attach(&plane->props, vn_prop_named(s, kNames[k]), k == 0 ? plane->type : 0) != 0) return 0;
  /* The default ZPOS is the plane's rank clamped to its range, so the third plane of a CRTC with
     zpos 0-1 gets 1. */
  uint32_t zpos = rank_on_crtc(s, i);
  if (zpos < p->zpos_min[i]) zpos = p->zpos_min[i];
  if (zpos > p->zpos_max[i]) zpos = p->zpos_max[i];
  if (vn_attach(&plane->props, vn_zpos_prop(s, p->zpos_min[i], p->zpos_max[i]), zpos) != 0) return 0;
  /* Planes with rotation start at value 1. */
  return !p->rotation[i] || vn_attach(&plane->props, vn_rotation_prop(s), 1) == 0;
}

/* Connector ids are tried first, then any other object. A name that no known property has gets a
   new fixed blob property. The blob holds the text and its NUL and is VN_OWNER_FIXED, so
   vn_collect never frees it. */
static int attach_blob(struct vn_state* s, uint32_t object, const char* name, const char* text) {
  int c = vn_connector_index(s, object);
  struct vn_props* props = c >= 0 ? &s->connectors[c].props : vn_object(s, object, 0).props;
  int prop = vn_prop_named(s, name);
  if (prop < 0) prop = vn_fixed_blob_prop(s, name);
  struct vn_blob* blob = vn_new_blob(s, VN_OWNER_FIXED, text, (uint32_t)strlen(text) + 1);
  return props != NULL && blob != NULL && vn_attach(props, prop, blob->id) == 0;
}

/* The order matters. Properties must exist before values are set, and connector CRTC_ID must be
   attached before start_crtc sets it. first_mode must reorder the modes before the starts pick
   modes[0]. */
static int build(struct vn_state* s, struct pending* p) {
  if (s->crtc_count == 0 || vn_standard_props(s) != 0) return 0;
  for (uint32_t i = 0; i < s->plane_count; ++i)
    if (!attach_plane_props(s, p, i)) return 0;
  for (uint32_t i = 0; i < s->crtc_count; ++i)
    if (vn_attach(&s->crtcs[i].props, vn_prop_named(s, "ACTIVE"), 0) != 0 ||
        vn_attach(&s->crtcs[i].props, vn_prop_named(s, "MODE_ID"), 0) != 0)
      return 0;
  static const char* const kConnectorProps[] = {"EDID", "DPMS", "link-status", "non-desktop"};
  for (uint32_t i = 0; i < s->connector_count; ++i) {
    struct vn_connector* c = &s->connectors[i];
    /* Only DPMS (k == 1) starts non-zero, set to off. */
    for (size_t k = 0; k < COUNT(kConnectorProps); ++k)
      if (vn_attach(&c->props, vn_prop_named(s, kConnectorProps[k]), k == 1 ? DRM_MODE_DPMS_OFF : 0) != 0)
        return 0;
  }
  for (int b = 0; b < p->blob_count; ++b)
    if (!attach_blob(s, p->blobs[b].object, p->blobs[b].name, p->blobs[b].text)) return 0;
  for (uint32_t i = 0; i < s->connector_count; ++i) {
    struct vn_connector* c = &s->connectors[i];
    if (vn_attach(&c->props, vn_prop_named(s, "CRTC_ID"), 0) != 0) return 0;
    if (p->first_mode[0] != '\0') put_mode_first(c, p->first_mode);
  }
  /* "crtcs inactive" skips every start line. */
  for (int k = 0; k < p->start_count && !p->crtcs_inactive; ++k)
    if (!start_crtc(s, p->starts[k].crtc, p->starts[k].connector)) return 0;
  /* Disconnecting runs after the starts and drops each connector's modes. */
  for (uint32_t i = 0; i < s->connector_count && p->connectors_disconnected; ++i) {
    s->connectors[i].connection = VN_DISCONNECTED;
    s->connectors[i].mode_count = 0;
  }
  vn_update_dpms(s);
  return 1;
}

/* Fills s from the topology at path and returns 0, or -1 after a message on stderr. s is expected
   to be zeroed, as make_state provides. */
int vn_load_topology(struct vn_state* s, const char* path) {
  FILE* in = fopen(path, "re");
  if (in == NULL) {
    fprintf(stderr, "velnor: no %s\n", path);
    return -1;
  }
  /* Holds the settings gathered while reading, freed once build has used them. */
  struct pending* p = calloc(1, sizeof *p);
  int ok = p != NULL && load(s, p, in);
  fclose(in);
  if (ok && !build(s, p)) {
    fprintf(stderr, "velnor: %s does not describe a usable display\n", path);
    ok = 0;
  }
  free(p);
  return ok ? 0 : -1;
}
