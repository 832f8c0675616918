/* The scan-out picture: what an active CRTC shows, composed from its
 * planes and written as /vboard/scanout.png. */
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "velnor.h"

/* A framebuffer mapped for reading. */
struct source {
  const struct vn_format* format;
  const uint8_t* plane[3];
  uint32_t pitch[3];
  void* maps[4];
  size_t sizes[4];
};

/* Maps each plane's buffer object read-only from its backing file and records where the
   framebuffer's data starts in it. fb->bo holds buffer indices plus one, so 1 names s->bos[0]. The
   descriptor is closed right after mmap because the mapping stays valid without it. Returns 0 on
   the first failure and leaves earlier planes mapped, so the caller still calls unmap_source. */
static int map_source(struct vn_state* s, const struct vn_fb* fb, struct source* src) {
  memset(src, 0, sizeof *src);
  src->format = vn_format(fb->format);
  for (int p = 0; p < src->format->planes; ++p) {
    const struct vn_bo* bo = &s->bos[fb->bo[p] - 1];
    char path[64];
    vn_buffer_path(bo->serial, path, sizeof path);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    void* map = fd < 0 ? MAP_FAILED : mmap(NULL, bo->size, PROT_READ, MAP_SHARED, fd, 0);
    if (fd >= 0) close(fd);
    if (map == MAP_FAILED) return 0;
    src->maps[p] = map;
    src->sizes[p] = bo->size;
    src->plane[p] = (const uint8_t*)map + fb->offsets[p];
    src->pitch[p] = fb->pitches[p];
  }
  return 1;
}

/* Walks all four map slots. The memset in map_source leaves unused slots NULL, so they are
   skipped. */
static void unmap_source(struct source* src) {
  for (int p = 0; p < 4; ++p)
    if (src->maps[p] != NULL) munmap(src->maps[p], src->sizes[p]);
}

static uint8_t clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : (uint8_t)v; }

/* BT.601 limited range. */
static void yuv_to_rgb(int y, int u, int v, uint8_t* rgba) {
  /* Integer form scaled by 256, with +128 for rounding. y=235 and u=v=128 give (298*219+128)>>8 =
     255 on each channel, and y=16 gives 0. Results outside 0..255 are clamped. */
  int c = y - 16, d = u - 128, e = v - 128;
  rgba[0] = clamp((298 * c + 409 * e + 128) >> 8);
  rgba[1] = clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
  rgba[2] = clamp((298 * c + 516 * d + 128) >> 8);
  rgba[3] = 255;
}

/* Scales a channel of len bits to 8 bits. Channels of 8 bits or more keep their top 8 bits.
   Narrower ones are rescaled with rounding, so a 5-bit 31 becomes 255 and 16 becomes
   (16*255+15)/31 = 132. */
static uint8_t widen(uint32_t raw, uint8_t len) {
  if (len >= 8) return (uint8_t)(raw >> (len - 8));
  uint32_t max = (1u << len) - 1;
  return (uint8_t)((raw * 255 + max / 2) / max);
}

/* Returns one pixel as RGBA. Alpha is 255 except for RGB formats that carry it. */
static void read_pixel(const struct source* src, uint32_t x, uint32_t y, uint8_t* rgba) {
  const struct vn_format* f = src->format;
  const uint8_t* row = src->plane[0] + (size_t)y * src->pitch[0];
  switch (f->kind) {
    case VN_RGB: {
      uint32_t v = 0;
      /* Assembles cpp bytes little-endian, then cuts each channel out at off/len. A channel of
         length 0, such as a missing alpha, reads as 255. */
      for (int b = 0; b < f->cpp[0]; ++b) v |= (uint32_t)row[(size_t)x * f->cpp[0] + b] << (8 * b);
      for (int c = 0; c < 4; ++c)
        rgba[c] = f->len[c] ? widen((v >> f->off[c]) & ((1u << f->len[c]) - 1), f->len[c]) : 255;
      return;
    }
    case VN_PACKED_YUV: {
      /* Two pixels share four bytes, and the pair starts at the even x. Luma comes from off[0] or
         off[2] depending on parity, and both pixels share U at off[1] and V at off[3]. */
      const uint8_t* pair = row + (size_t)(x & ~1u) * 2;
      yuv_to_rgb(pair[f->off[(x & 1) ? 2 : 0]], pair[f->off[1]], pair[f->off[3]], rgba);
      return;
    }
    case VN_SEMI_PLANAR: {
      /* Chroma is one interleaved byte pair per hsub-by-vsub block in plane 1. off[0] (0 or 1) is
         the byte holding U, and V is the other byte. */
      const uint8_t* c = src->plane[1] + (size_t)(y / f->vsub) * src->pitch[1] + (size_t)(x / f->hsub) * 2;
      yuv_to_rgb(row[x], c[f->off[0]], c[1 - f->off[0]], rgba);
      return;
    }
    case VN_PLANAR: {
      /* off[0] picks the plane order: 0 reads U from plane 1 and V from plane 2, and 1 swaps them.
         Each chroma plane has its own pitch. */
      size_t at_u = (size_t)(y / f->vsub) * src->pitch[1 + f->off[0]] + x / f->hsub;
      size_t at_v = (size_t)(y / f->vsub) * src->pitch[2 - f->off[0]] + x / f->hsub;
      yuv_to_rgb(row[x], src->plane[1 + f->off[0]][at_u], src->plane[2 - f->off[0]][at_v], rgba);
      return;
    }
  }
}

/* Where a point of the destination (fractions of its width and height)
 * comes from in the source rectangle, for a rotation value. */
static void source_point(uint64_t rotation, double fx, double fy, double* ax, double* ay) {
  /* Only the low four rotation bits choose the turn. Any other value there, DRM_MODE_ROTATE_0
     included, maps a point to itself. For 180, the point fx=0.25, fy=0.75 comes from (0.75, 0.25). */
  switch (rotation & 0xf) {
    case DRM_MODE_ROTATE_90:
      *ax = 1 - fy, *ay = fx;
      break;
    case DRM_MODE_ROTATE_180:
      *ax = 1 - fx, *ay = 1 - fy;
      break;
    case DRM_MODE_ROTATE_270:
      *ax = fy, *ay = 1 - fx;
      break;
    default:
      *ax = fx, *ay = fy;
  }
  /* Reflections apply after the turn, in source coordinates. */
  if (rotation & DRM_MODE_REFLECT_X) *ax = 1 - *ax;
  if (rotation & DRM_MODE_REFLECT_Y) *ay = 1 - *ay;
}

struct canvas {
  uint8_t* rgb;
  uint32_t width, height;
};

/* Draws one plane onto the canvas with nearest-neighbour sampling. Framebuffer, source and
   destination rectangles and rotation come from the plane's properties. A plane whose framebuffer
   is gone or cannot be mapped draws nothing. */
static void draw_plane(struct vn_state* s, const struct vn_props* props, struct canvas* canvas) {
  struct vn_fb* fb = vn_fb(s, (uint32_t)vn_get(props, s, VN_FB_ID));
  struct source src;
  if (fb == NULL || !map_source(s, fb, &src)) {
    if (fb != NULL) unmap_source(&src);
    return;
  }
  /* SRC_* values are 16.16 fixed point, so 0x280000 is 40.0 pixels. */
  double sx = vn_get(props, s, VN_SRC_X) / 65536.0, sy = vn_get(props, s, VN_SRC_Y) / 65536.0;
  double sw = vn_get(props, s, VN_SRC_W) / 65536.0, sh = vn_get(props, s, VN_SRC_H) / 65536.0;
  /* CRTC_X and CRTC_Y are read as signed 32-bit values so a plane can start left of or above the
     screen. */
  int64_t cx = (int32_t)vn_get(props, s, VN_CRTC_X), cy = (int32_t)vn_get(props, s, VN_CRTC_Y);
  int64_t cw = (int64_t)vn_get(props, s, VN_CRTC_W), ch = (int64_t)vn_get(props, s, VN_CRTC_H);
  uint64_t rotation = vn_get(props, s, VN_ROTATION);
  /* Only RGB formats with an alpha channel blend. All others overwrite what lower planes drew. */
  int blend = src.format->kind == VN_RGB && src.format->len[3] != 0;
  /* The destination rectangle is clipped to the canvas, so parts off-screen are never visited. */
  int64_t x0 = cx < 0 ? 0 : cx, y0 = cy < 0 ? 0 : cy;
  int64_t x1 = cx + cw < canvas->width ? cx + cw : canvas->width, y1 = cy + ch < canvas->height ? cy + ch : canvas->height;
  /* The last whole source pixel, used to keep sampling inside the source rectangle. For example,
     sx=0 and sw=50 give 49. */
  uint32_t last_x = (uint32_t)(sx + sw) - 1, last_y = (uint32_t)(sy + sh) - 1;
  /* A source less than one pixel wide or high draws nothing, which also keeps last_x and last_y
     from wrapping. */
  for (int64_t y = y0; y < y1 && sw >= 1 && sh >= 1; ++y) {
    uint8_t* out = canvas->rgb + ((size_t)y * canvas->width + (size_t)x0) * 3;
    for (int64_t x = x0; x < x1; ++x, out += 3) {
      double ax, ay;
      /* Samples at the centre of each destination pixel. With cx=0, cw=100 and sw=50, x=10 gives
         fx=0.105 and source column sx+5. */
      source_point(rotation, (x - cx + 0.5) / cw, (y - cy + 0.5) / ch, &ax, &ay);
      uint32_t px = (uint32_t)(sx + ax * sw), py = (uint32_t)(sy + ay * sh);
      uint8_t rgba[4];
      read_pixel(&src, px < last_x ? px : last_x, py < last_y ? py : last_y, rgba);
      /* Computes c*a + out*(255-a) with rounding. a=128 over black takes 255 to (32640+127)/255 =
         128. */
      for (int c = 0; c < 3; ++c)
        out[c] = blend ? (uint8_t)((rgba[c] * rgba[3] + out[c] * (255 - rgba[3]) + 127) / 255) : rgba[c];
    }
  }
  unmap_source(&src);
}

/* Writes an RGB PNG next to VN_SCANOUT and renames it over the target, so readers never see a
   half-written picture. On any failure 0 is returned and the target keeps its old content. */
static int write_png(const struct canvas* canvas) {
  const char* temp = VN_SCANOUT ".new";
  FILE* out = fopen(temp, "wbe");
  if (out == NULL) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  int ok = 0;
  /* On an error libpng jumps back here, skipping ok = 1 and going straight to cleanup. */
  if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, canvas->width, canvas->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < canvas->height; ++y) png_write_row(png, canvas->rgb + (size_t)y * canvas->width * 3);
    png_write_end(png, NULL);
    ok = 1;
  }
  png_destroy_write_struct(&png, &info);
  /* A failing fclose also counts as failure, since buffered data may not have reached the file. */
  ok = fclose(out) == 0 && ok;
  return ok && rename(temp, VN_SCANOUT) == 0;
}

/* Planes of a CRTC that show a framebuffer, bottom first. */
static uint32_t stacked_planes(const struct vn_state* s, uint32_t crtc_id, uint32_t* order) {
  /* Insertion sort by ZPOS. The strict > keeps planes with equal ZPOS in index order. order must
     hold VN_MAX_PLANES entries. */
  uint32_t n = 0;
  for (uint32_t i = 0; i < s->plane_count; ++i) {
    const struct vn_props* p = &s->planes[i].props;
    /* Planes without a framebuffer, or on another CRTC, are left out. */
    if (vn_get(p, s, VN_CRTC_ID) != crtc_id || vn_get(p, s, VN_FB_ID) == 0) continue;
    uint32_t at = n++;
    uint64_t z = vn_get(p, s, VN_ZPOS);
    while (at > 0 && vn_get(&s->planes[order[at - 1]].props, s, VN_ZPOS) > z) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = i;
  }
  return n;
}

/* crtcs is a bitmask of CRTC indices. Only the first CRTC in it that is active and has a mode blob
   is drawn. The function returns after writing that picture, or when the canvas cannot be
   allocated. */
void vn_write_scanout(struct vn_state* s, uint32_t crtcs) {
  for (uint32_t c = 0; c < s->crtc_count; ++c) {
    if (!(crtcs & (1u << c)) || vn_get(&s->crtcs[c].props, s, VN_ACTIVE) == 0) continue;
    const struct vn_blob* mode = vn_blob(s, (uint32_t)vn_get(&s->crtcs[c].props, s, VN_MODE_ID));
    if (mode == NULL) continue;
    /* The MODE_ID blob holds a drm_mode_modeinfo, and its hdisplay by vdisplay sets the picture
       size. */
    const struct drm_mode_modeinfo* m = (const void*)mode->data;
    /* calloc zeroes the canvas, so wherever no plane draws, the picture is black. */
    struct canvas canvas = {calloc((size_t)m->hdisplay * m->vdisplay, 3), m->hdisplay, m->vdisplay};
    if (canvas.rgb == NULL) return;
    uint32_t order[VN_MAX_PLANES];
    uint32_t n = stacked_planes(s, s->crtcs[c].id, order);
    for (uint32_t i = 0; i < n; ++i) draw_plane(s, &s->planes[order[i]].props, &canvas);
    write_png(&canvas);
    free(canvas.rgb);
    return;
  }
}
