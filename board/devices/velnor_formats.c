/* Pixel formats the display device knows: their memory layout, for
 * framebuffer checks and for reading pixels into the scan-out picture. */
#include <string.h>

#include <drm_fourcc.h>

#include "velnor.h"

/* RGB: one plane, component lengths and offsets (R, G, B, A). */
#define RGB(code, bytes, depth, rl, ro, gl, go, bl, bo, al, ao) \
  {code, VN_RGB, 1, {bytes, 0, 0}, 1, 1, depth, {rl, gl, bl, al}, {ro, go, bo, ao}}
/* Packed YUV: byte positions of Y0, U, Y1, V in a two-pixel group. */
#define PACKED(code, y0, u, y1, v) {code, VN_PACKED_YUV, 1, {2, 0, 0}, 2, 1, 0, {0}, {y0, u, y1, v}}
/* Semi-planar YUV: luma plane and one interleaved chroma plane. */
#define SEMI(code, vsub, v_first) {code, VN_SEMI_PLANAR, 2, {1, 2, 0}, 2, vsub, 0, {0}, {v_first}}
/* Planar YUV: luma plane and two chroma planes. */
#define PLANAR(code, v_first) {code, VN_PLANAR, 3, {1, 1, 1}, 2, 2, 0, {0}, {v_first}}

/* Each row gives, in macro order: code, kind, plane count, bytes per pixel for each plane, two
   per-kind layout numbers, depth, then component lengths and offsets. For RGB rows, offsets are
   bit positions in the little-endian pixel word. ARGB8888, for example, has R as 8 bits at 16, G
   at 8, B at 0 and A at 24. X variants give alpha length 0 and a lower depth (24 instead of 32).
   For packed rows, YUYV puts Y0, U, Y1 and V at bytes 0–3 of a 4-byte two-pixel group. For
   semi-planar and planar rows, v_first 1 marks V before U, as in NV21 and YVU420. */
static const struct vn_format kFormats[] = {
    PACKED(DRM_FORMAT_UYVY, 1, 0, 3, 2),
    PACKED(DRM_FORMAT_VYUY, 1, 2, 3, 0),
    PACKED(DRM_FORMAT_YUYV, 0, 1, 2, 3),
    PACKED(DRM_FORMAT_YVYU, 0, 3, 2, 1),
    SEMI(DRM_FORMAT_NV12, 2, 0),
    SEMI(DRM_FORMAT_NV21, 2, 1),
    SEMI(DRM_FORMAT_NV16, 1, 0),
    SEMI(DRM_FORMAT_NV61, 1, 1),
    PLANAR(DRM_FORMAT_YUV420, 0),
    PLANAR(DRM_FORMAT_YVU420, 1),
    RGB(DRM_FORMAT_ARGB4444, 2, 0, 4, 8, 4, 4, 4, 0, 4, 12),
    RGB(DRM_FORMAT_XRGB4444, 2, 0, 4, 8, 4, 4, 4, 0, 0, 0),
    RGB(DRM_FORMAT_ABGR4444, 2, 0, 4, 0, 4, 4, 4, 8, 4, 12),
    RGB(DRM_FORMAT_XBGR4444, 2, 0, 4, 0, 4, 4, 4, 8, 0, 0),
    RGB(DRM_FORMAT_RGBA4444, 2, 0, 4, 12, 4, 8, 4, 4, 4, 0),
    RGB(DRM_FORMAT_RGBX4444, 2, 0, 4, 12, 4, 8, 4, 4, 0, 0),
    RGB(DRM_FORMAT_BGRA4444, 2, 0, 4, 4, 4, 8, 4, 12, 4, 0),
    RGB(DRM_FORMAT_BGRX4444, 2, 0, 4, 4, 4, 8, 4, 12, 0, 0),
    RGB(DRM_FORMAT_ARGB1555, 2, 15, 5, 10, 5, 5, 5, 0, 1, 15),
    RGB(DRM_FORMAT_XRGB1555, 2, 15, 5, 10, 5, 5, 5, 0, 0, 0),
    RGB(DRM_FORMAT_ABGR1555, 2, 15, 5, 0, 5, 5, 5, 10, 1, 15),
    RGB(DRM_FORMAT_XBGR1555, 2, 15, 5, 0, 5, 5, 5, 10, 0, 0),
    RGB(DRM_FORMAT_RGBA5551, 2, 15, 5, 11, 5, 6, 5, 1, 1, 0),
    RGB(DRM_FORMAT_RGBX5551, 2, 15, 5, 11, 5, 6, 5, 1, 0, 0),
    RGB(DRM_FORMAT_BGRA5551, 2, 15, 5, 1, 5, 6, 5, 11, 1, 0),
    RGB(DRM_FORMAT_BGRX5551, 2, 15, 5, 1, 5, 6, 5, 11, 0, 0),
    RGB(DRM_FORMAT_RGB565, 2, 16, 5, 11, 6, 5, 5, 0, 0, 0),
    RGB(DRM_FORMAT_BGR565, 2, 16, 5, 0, 6, 5, 5, 11, 0, 0),
    RGB(DRM_FORMAT_BGR888, 3, 24, 8, 0, 8, 8, 8, 16, 0, 0),
    RGB(DRM_FORMAT_RGB888, 3, 24, 8, 16, 8, 8, 8, 0, 0, 0),
    RGB(DRM_FORMAT_ARGB8888, 4, 32, 8, 16, 8, 8, 8, 0, 8, 24),
    RGB(DRM_FORMAT_XRGB8888, 4, 24, 8, 16, 8, 8, 8, 0, 0, 0),
    RGB(DRM_FORMAT_ABGR8888, 4, 32, 8, 0, 8, 8, 8, 16, 8, 24),
    RGB(DRM_FORMAT_XBGR8888, 4, 24, 8, 0, 8, 8, 8, 16, 0, 0),
    RGB(DRM_FORMAT_RGBA8888, 4, 32, 8, 24, 8, 16, 8, 8, 8, 0),
    RGB(DRM_FORMAT_RGBX8888, 4, 24, 8, 24, 8, 16, 8, 8, 0, 0),
    RGB(DRM_FORMAT_BGRA8888, 4, 32, 8, 8, 8, 16, 8, 24, 8, 0),
    RGB(DRM_FORMAT_BGRX8888, 4, 24, 8, 8, 8, 16, 8, 24, 0, 0),
    RGB(DRM_FORMAT_ARGB2101010, 4, 30, 10, 20, 10, 10, 10, 0, 2, 30),
    RGB(DRM_FORMAT_XRGB2101010, 4, 30, 10, 20, 10, 10, 10, 0, 0, 0),
    RGB(DRM_FORMAT_ABGR2101010, 4, 30, 10, 0, 10, 10, 10, 20, 2, 30),
    RGB(DRM_FORMAT_XBGR2101010, 4, 30, 10, 0, 10, 10, 10, 20, 0, 0),
    RGB(DRM_FORMAT_RGBA1010102, 4, 30, 10, 22, 10, 12, 10, 2, 2, 0),
    RGB(DRM_FORMAT_RGBX1010102, 4, 30, 10, 22, 10, 12, 10, 2, 0, 0),
    RGB(DRM_FORMAT_BGRA1010102, 4, 30, 10, 2, 10, 12, 10, 22, 2, 0),
    RGB(DRM_FORMAT_BGRX1010102, 4, 30, 10, 2, 10, 12, 10, 22, 0, 0),
};

/* Linear search that returns a pointer into the static table, which stays valid for the life of
   the program, or NULL for any code not listed. */
const struct vn_format* vn_format(uint32_t fourcc) {
  for (size_t i = 0; i < sizeof kFormats / sizeof kFormats[0]; ++i)
    if (kFormats[i].fourcc == fourcc) return &kFormats[i];
  return NULL;
}

/* The caller's buffer must hold 5 bytes. fourcc_code puts the first character in the low byte, so
   bytes are read low to high: DRM_FORMAT_XRGB8888 gives "XR24". */
void vn_fourcc_text(uint32_t fourcc, char text[5]) {
  for (int i = 0; i < 4; ++i) {
    char c = (char)((fourcc >> (8 * i)) & 0xff);
    /* Bytes outside printable ASCII become '?'. Bytes of 0x80 and above also do, whether char is
       signed (they fail the lower bound) or unsigned (they fail the upper bound). */
    text[i] = c >= ' ' && c <= '~' ? c : '?';
  }
  text[4] = '\0';
}

/* This is the inverse of vn_fourcc_text for printable codes. Any text that is not exactly 4
   characters gives 0, which matches no row of kFormats. */
uint32_t vn_fourcc_of(const char* text) {
  if (strlen(text) != 4) return 0;
  return fourcc_code(text[0], text[1], text[2], text[3]);
}
