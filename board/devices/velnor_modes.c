/* Display modes (CEA timings) that the board's connectors offer. */
#include <stdio.h>
#include <string.h>

#include "velnor.h"

/* The clock matches the other fields: 148500 kHz / (2200 × 1125) is exactly 60 Hz, and the same
   clock over 2640 × 1125 gives the 50 Hz row. */
struct timing {
  const char* name; /* WxH@HZ */
  uint32_t clock;   /* kHz */
  uint16_t h[4], v[4]; /* display, sync start, sync end, total */
  uint32_t refresh, flags;
};

#define POSITIVE (DRM_MODE_FLAG_PHSYNC | DRM_MODE_FLAG_PVSYNC)
#define NEGATIVE (DRM_MODE_FLAG_NHSYNC | DRM_MODE_FLAG_NVSYNC)

static const struct timing kTimings[] = {
    {"1920x1080@60", 148500, {1920, 2008, 2052, 2200}, {1080, 1084, 1089, 1125}, 60, POSITIVE},
    {"1920x1080@50", 148500, {1920, 2448, 2492, 2640}, {1080, 1084, 1089, 1125}, 50, POSITIVE},
    {"3840x2160@30", 297000, {3840, 4016, 4104, 4400}, {2160, 2168, 2178, 2250}, 30, POSITIVE},
    {"3840x2160@60", 594000, {3840, 4016, 4104, 4400}, {2160, 2168, 2178, 2250}, 60, POSITIVE},
    {"4096x2160@30", 297000, {4096, 4184, 4272, 4400}, {2160, 2168, 2178, 2250}, 30, POSITIVE},
    {"1280x720@60", 74250, {1280, 1390, 1430, 1650}, {720, 725, 730, 750}, 60, POSITIVE},
    {"720x480@60", 27000, {720, 736, 798, 858}, {480, 489, 495, 525}, 60, NEGATIVE},
};

/* Only an exact "WxH@HZ" match counts. On a miss it returns 0 and leaves mode untouched. On a hit
   it zeroes mode first and names it "WxH" without the rate, so the two 1920x1080 rows carry the
   same mode name. */
int vn_mode_by_name(const char* name, struct drm_mode_modeinfo* mode) {
  for (size_t i = 0; i < sizeof kTimings / sizeof kTimings[0]; ++i) {
    const struct timing* t = &kTimings[i];
    if (strcmp(t->name, name) != 0) continue;
    memset(mode, 0, sizeof *mode);
    mode->clock = t->clock;
    mode->hdisplay = t->h[0];
    mode->hsync_start = t->h[1];
    mode->hsync_end = t->h[2];
    mode->htotal = t->h[3];
    mode->vdisplay = t->v[0];
    mode->vsync_start = t->v[1];
    mode->vsync_end = t->v[2];
    mode->vtotal = t->v[3];
    mode->vrefresh = t->refresh;
    mode->flags = t->flags;
    mode->type = DRM_MODE_TYPE_DRIVER;
    snprintf(mode->name, sizeof mode->name, "%ux%u", t->h[0], t->v[0]);
    return 1;
  }
  return 0;
}

int vn_mode_valid(const struct drm_mode_modeinfo* m) {
  if (m->clock == 0 || m->hdisplay == 0 || m->vdisplay == 0) return 0;
  /* Each axis must satisfy display ≤ sync start ≤ sync end ≤ total. For 720x480, for example: 720
     ≤ 736 ≤ 798 ≤ 858 and 480 ≤ 489 ≤ 495 ≤ 525. */
  if (m->hsync_start < m->hdisplay || m->hsync_end < m->hsync_start || m->htotal < m->hsync_end) return 0;
  if (m->vsync_start < m->vdisplay || m->vsync_end < m->vsync_start || m->vtotal < m->vsync_end) return 0;
  /* The size limits apply only after the timing checks, and a zero clock or zero size is rejected
     outright. */
  return m->hdisplay <= VN_MAX_WIDTH && m->vdisplay <= VN_MAX_HEIGHT;
}

void vn_mode_text(const struct drm_mode_modeinfo* m, char* text, size_t size) {
  /* For table modes this reproduces the table name, such as "1280x720@60". Longer text is cut at
     size by snprintf. */
  snprintf(text, size, "%ux%u@%u", m->hdisplay, m->vdisplay, m->vrefresh);
}
