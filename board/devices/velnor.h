/* The "velnor" KMS display device of the virtual board (/dev/dri/card0).
 *
 * Its state is the board's, not a process's: one fixed-size record
 * (struct vn_state) in the board file /vboard/drm/state, mapped shared by
 * every process that opens the device and changed under a lock. Dumb
 * buffers are files under /vboard/drm/buffers. An open file of the device
 * owns a slot of the state; the slot stays alive while the file's lock (a
 * byte of /vboard/drm/lock held by the file) is held, so a process that
 * died with the device open is noticed by the next caller, which then
 * releases what the file owned.
 *
 * Files: velnor_state.c (mapping, locking, slots, ids, releasing),
 * velnor_topology.c (the hardware description), velnor_formats.c,
 * velnor_modes.c, velnor_props.c (property values and checks),
 * velnor_query.c (read-only requests), velnor_buffers.c (dumb buffers,
 * framebuffers, blobs, PRIME), velnor_commit.c (atomic commits and mode
 * sets), velnor_scanout.c (the picture), velnor_log.c (/vboard/drm.log),
 * velnor_master.c (which open file is the DRM master), velnor_device.c
 * (the entry points of the interposer). */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <drm.h>
#include <drm_mode.h>

#define VN_DIR "/vboard/drm"
#define VN_TOPOLOGY VN_DIR "/topology"
#define VN_STATE VN_DIR "/state"
#define VN_LOCK VN_DIR "/lock"
#define VN_BUFFERS VN_DIR "/buffers"
#define VN_LOG "/vboard/drm.log"
/* The host's /proc, where a process finds its pid outside the board's PID
 * namespace (the board's launcher binds it there read-only). */
#define VN_HOST_PROC "/vboard/host-proc"
#define VN_SCANOUT "/vboard/scanout.png"

#define VN_MAX_CRTCS 4
#define VN_MAX_ENCODERS 8
#define VN_MAX_CONNECTORS 8
#define VN_MAX_PLANES 16
#define VN_MAX_MODES 12
#define VN_MAX_FORMATS 24
#define VN_MAX_PROPS 80
#define VN_MAX_OBJ_PROPS 16
#define VN_MAX_ENUMS 8
#define VN_MAX_BLOBS 64
#define VN_BLOB_SIZE 512
#define VN_MAX_FBS 64
#define VN_MAX_BOS 128
#define VN_MAX_HANDLES 256
#define VN_MAX_FILES 32
#define VN_NAME_SIZE 32

/* Largest framebuffer and dumb buffer. */
#define VN_MAX_WIDTH 8192
#define VN_MAX_HEIGHT 8192
#define VN_MAX_BUFFER_BYTES (256u << 20)
#define VN_PITCH_ALIGN 64

/* What the device itself does with a property. */
enum vn_role {
  VN_EXTRA,  /* shown and kept, no effect */
  VN_TYPE,
  VN_FB_ID,
  VN_CRTC_ID,
  VN_CRTC_X,
  VN_CRTC_Y,
  VN_CRTC_W,
  VN_CRTC_H,
  VN_SRC_X,
  VN_SRC_Y,
  VN_SRC_W,
  VN_SRC_H,
  VN_ZPOS,
  VN_ROTATION,
  VN_ACTIVE,
  VN_MODE_ID,
};

struct vn_prop {
  uint32_t id;
  uint32_t flags; /* DRM_MODE_PROP_* */
  uint32_t role;
  char name[DRM_PROP_NAME_LEN];
  uint32_t value_count; /* 2 for ranges (min, max), 1 for objects (type) */
  uint64_t values[2];
  uint32_t enum_count;
  struct drm_mode_property_enum enums[VN_MAX_ENUMS];
};

/* The properties attached to one object and their current values. */
struct vn_props {
  uint32_t count;
  uint16_t prop[VN_MAX_OBJ_PROPS]; /* index into vn_state.props */
  uint64_t value[VN_MAX_OBJ_PROPS];
};

struct vn_crtc {
  uint32_t id;
  char name[VN_NAME_SIZE]; /* the display controller */
  struct vn_props props;
};

struct vn_encoder {
  uint32_t id;
  uint32_t type;      /* DRM_MODE_ENCODER_* */
  uint32_t crtc_mask; /* by CRTC index */
};

/* Connection states (the kernel's numbering). */
enum { VN_CONNECTED = 1, VN_DISCONNECTED = 2 };

struct vn_connector {
  uint32_t id;
  uint32_t type;    /* DRM_MODE_CONNECTOR_* */
  uint32_t type_id; /* 1, 2... among connectors of its type */
  uint32_t encoder; /* index */
  uint32_t connection;
  uint32_t mm_width, mm_height;
  uint32_t unreadable; /* listed, but every request for it fails */
  uint32_t mode_count;
  struct drm_mode_modeinfo modes[VN_MAX_MODES];
  struct vn_props props;
};

/* Kinds of plane, as the "type" property enumerates them. */
enum { VN_PLANE_OVERLAY = 0, VN_PLANE_PRIMARY = 1, VN_PLANE_CURSOR = 2 };

struct vn_plane {
  uint32_t id;
  uint32_t type;      /* VN_PLANE_* */
  uint32_t crtc_mask; /* by CRTC index */
  /* The scaling the plane does, as the kernel's plane-state helper takes
   * it: source over destination size in 16.16, from min_scale (the
   * largest enlargement) to max_scale (the largest reduction). */
  uint32_t min_scale, max_scale;
  uint32_t format_count;
  uint32_t formats[VN_MAX_FORMATS];
  struct vn_props props;
};

/* Owners of a blob besides a file slot. */
#define VN_OWNER_DEVICE (-1) /* the device's: goes when nothing uses it */
#define VN_OWNER_FIXED (-2)  /* part of the hardware description */

struct vn_blob {
  uint32_t id; /* 0: free */
  int32_t owner;
  uint32_t length;
  uint8_t data[VN_BLOB_SIZE];
};

struct vn_bo {
  uint32_t serial; /* 0: free; names the buffer's file and its map offset */
  uint32_t width, height, bpp, pitch;
  uint64_t size;
};

struct vn_fb {
  uint32_t id; /* 0: free */
  uint32_t file;
  uint32_t width, height, format, flags;
  uint32_t bo[4]; /* index + 1, 0 for planes the format lacks */
  uint32_t pitches[4], offsets[4];
  uint64_t modifier[4];
};

struct vn_handle {
  uint32_t handle; /* 0: free */
  uint32_t file;
  uint32_t bo; /* index */
};

struct vn_file {
  uint32_t in_use;
  int32_t pid; /* the opener's, in the host's PID namespace */
  uint32_t universal_planes, atomic, stereo, aspect_ratio, writeback;
};

#define VN_STATE_MAGIC 0x766e6c72u

struct vn_state {
  uint32_t magic;
  uint32_t size;
  uint32_t crtc_count, encoder_count, connector_count, plane_count, prop_count;
  uint32_t next_serial;
  uint32_t master; /* slot + 1 of the open file that is DRM master, 0: none */
  struct vn_crtc crtcs[VN_MAX_CRTCS];
  struct vn_encoder encoders[VN_MAX_ENCODERS];
  struct vn_connector connectors[VN_MAX_CONNECTORS];
  struct vn_plane planes[VN_MAX_PLANES];
  struct vn_prop props[VN_MAX_PROPS];
  struct vn_blob blobs[VN_MAX_BLOBS];
  struct vn_bo bos[VN_MAX_BOS];
  struct vn_fb fbs[VN_MAX_FBS];
  struct vn_handle handles[VN_MAX_HANDLES];
  struct vn_file files[VN_MAX_FILES];
};

/* ---- velnor_state.c ---- */

/* Locks the state for the calling thread, sets up the mapping on first use
 * and releases the slots of files whose process has gone. NULL (errno set)
 * when the board has no usable display device. */
struct vn_state* vn_lock(void);
void vn_unlock(void);

/* Slot of a new open file (pid of the caller recorded), locked for as long
 * as `lock_fd` stays open; -1 with errno when none is free. As in the
 * kernel, the file becomes DRM master when no file is. */
int vn_file_open(struct vn_state* s, int* lock_fd, int cloexec);
/* Releases everything the slot owns (its mastership too) and frees it. */
void vn_file_release(struct vn_state* s, uint32_t slot);

/* Lowest object id that no object, property, blob or framebuffer uses. */
uint32_t vn_new_id(const struct vn_state* s);

/* Frees blobs owned by the device that nothing uses any more, and dumb
 * buffers without handles or framebuffers. */
void vn_collect(struct vn_state* s);

/* A new blob holding a copy of `data`; NULL when the table is full or the
 * data too long. */
struct vn_blob* vn_new_blob(struct vn_state* s, int32_t owner, const void* data, uint32_t length);

/* Path of a dumb buffer's memory. */
void vn_buffer_path(uint32_t serial, char* path, size_t size);

/* ---- lookups (velnor_state.c) ---- */

int vn_crtc_index(const struct vn_state* s, uint32_t id);
int vn_plane_index(const struct vn_state* s, uint32_t id);
int vn_encoder_index(const struct vn_state* s, uint32_t id);
int vn_connector_index(const struct vn_state* s, uint32_t id); /* also unreadable ones */
struct vn_fb* vn_fb(struct vn_state* s, uint32_t id);
struct vn_blob* vn_blob(struct vn_state* s, uint32_t id);
/* Index of the dumb buffer behind a file's GEM handle, or -1. */
int vn_handle_bo(const struct vn_state* s, uint32_t file, uint32_t handle);
/* The file's handle for a dumb buffer, made when it has none (0: no room). */
uint32_t vn_handle_for(struct vn_state* s, uint32_t file, uint32_t bo);
/* The primary plane of a CRTC, or -1. */
int vn_primary_plane(const struct vn_state* s, int crtc);

/* An object with properties: a CRTC, connector or plane. */
struct vn_object {
  uint32_t type; /* DRM_MODE_OBJECT_*, 0 when not found */
  int index;
  struct vn_props* props;
};
struct vn_object vn_object(struct vn_state* s, uint32_t id, uint32_t type);

/* ---- velnor_props.c ---- */

/* Value of the object's property with that role (0 when it has none). */
uint64_t vn_get(const struct vn_props* props, const struct vn_state* s, enum vn_role role);
/* Sets it when the object has it. */
void vn_set(struct vn_props* props, const struct vn_state* s, enum vn_role role, uint64_t value);
/* Position of a property id among the object's properties, or -1. */
int vn_prop_slot(const struct vn_props* props, const struct vn_state* s, uint32_t prop_id);
/* Whether a value is one the property can take, as the kernel checks it
 * (ranges, enum values, bitmask bits, existing objects and blobs). */
int vn_value_valid(struct vn_state* s, const struct vn_prop* prop, uint64_t value);
/* Adds a property definition; its index, or -1 when the table is full. */
int vn_add_prop(struct vn_state* s, const char* name, uint32_t flags, enum vn_role role);
/* Attaches property `prop` (an index) to an object with an initial value. */
int vn_attach(struct vn_props* props, int prop, uint64_t value);
/* Adds the standard properties of each kind of object. */
int vn_standard_props(struct vn_state* s);
/* Index of the property with that name, or -1. */
int vn_prop_named(const struct vn_state* s, const char* name);
/* Per-plane properties: the stacking position's range and the rotation
 * bitmask (rotate-0, -90, -180, -270, reflect-x, reflect-y). */
int vn_zpos_prop(struct vn_state* s, uint64_t min, uint64_t max);
int vn_rotation_prop(struct vn_state* s);
/* An immutable blob property. */
int vn_fixed_blob_prop(struct vn_state* s, const char* name);

/* ---- velnor_formats.c ---- */

enum vn_format_kind { VN_RGB, VN_PACKED_YUV, VN_SEMI_PLANAR, VN_PLANAR };

struct vn_format {
  uint32_t fourcc;
  enum vn_format_kind kind;
  uint8_t planes;
  uint8_t cpp[3]; /* bytes per pixel of each plane */
  uint8_t hsub, vsub;
  uint8_t depth; /* legacy depth (GETFB), 0 when it has none */
  /* RGB: bit length and offset of R, G, B, A in a little-endian pixel.
   * YUV: byte positions of Y0, U, Y1, V in a packed pair; for the
   * semi-planar and planar formats U first (0) or V first (1). */
  uint8_t len[4], off[4];
};

const struct vn_format* vn_format(uint32_t fourcc);
/* The four characters of a fourcc, NUL-terminated. */
void vn_fourcc_text(uint32_t fourcc, char text[5]);
uint32_t vn_fourcc_of(const char* text);

/* ---- velnor_modes.c ---- */

/* A mode of the device's timing table by name ("1920x1080@60"); 0 when
 * unknown. */
int vn_mode_by_name(const char* name, struct drm_mode_modeinfo* mode);
/* The kernel's basic timing checks; 0 when the mode is usable. */
int vn_mode_valid(const struct drm_mode_modeinfo* mode);
/* "1920x1080@60" */
void vn_mode_text(const struct drm_mode_modeinfo* mode, char* text, size_t size);

/* ---- velnor_topology.c ---- */

/* Fills a zeroed state from the topology text; 0, or -1 with a message on
 * standard error. */
int vn_load_topology(struct vn_state* s, const char* path);

/* ---- request handlers (velnor_query.c, velnor_buffers.c, velnor_commit.c) ---- */

/* A request on the state for an open file; 0 or a negative errno. */
typedef int (*vn_handler)(struct vn_state* s, uint32_t file, void* arg);

int vn_version(struct vn_state* s, uint32_t file, void* arg);
int vn_get_unique(struct vn_state* s, uint32_t file, void* arg);
int vn_get_cap(struct vn_state* s, uint32_t file, void* arg);
int vn_set_client_cap(struct vn_state* s, uint32_t file, void* arg);
int vn_get_resources(struct vn_state* s, uint32_t file, void* arg);
int vn_get_crtc(struct vn_state* s, uint32_t file, void* arg);
int vn_get_encoder(struct vn_state* s, uint32_t file, void* arg);
int vn_get_connector(struct vn_state* s, uint32_t file, void* arg);
int vn_get_property(struct vn_state* s, uint32_t file, void* arg);
int vn_get_prop_blob(struct vn_state* s, uint32_t file, void* arg);
int vn_get_plane_resources(struct vn_state* s, uint32_t file, void* arg);
int vn_get_plane(struct vn_state* s, uint32_t file, void* arg);
int vn_obj_get_properties(struct vn_state* s, uint32_t file, void* arg);

int vn_create_dumb(struct vn_state* s, uint32_t file, void* arg);
int vn_map_dumb(struct vn_state* s, uint32_t file, void* arg);
int vn_destroy_dumb(struct vn_state* s, uint32_t file, void* arg);
int vn_gem_close(struct vn_state* s, uint32_t file, void* arg);
int vn_prime_handle_to_fd(struct vn_state* s, uint32_t file, void* arg);
int vn_add_fb2(struct vn_state* s, uint32_t file, void* arg);
int vn_get_fb(struct vn_state* s, uint32_t file, void* arg);
int vn_get_fb2(struct vn_state* s, uint32_t file, void* arg);
int vn_rm_fb(struct vn_state* s, uint32_t file, void* arg);
int vn_create_blob(struct vn_state* s, uint32_t file, void* arg);
int vn_destroy_blob(struct vn_state* s, uint32_t file, void* arg);

/* ---- velnor_master.c ---- */

/* Whether the file is the DRM master: atomic commits and mode sets of any
 * other file are refused with EACCES. */
int vn_is_master(const struct vn_state* s, uint32_t file);
/* SET_MASTER and DROP_MASTER as a kernel answers them to root. */
int vn_set_master(struct vn_state* s, uint32_t file, void* arg);
int vn_drop_master(struct vn_state* s, uint32_t file, void* arg);

int vn_atomic(struct vn_state* s, uint32_t file, void* arg);
/* Connectors' DPMS follows the activity of the CRTC driving them. */
void vn_update_dpms(struct vn_state* s);
int vn_set_crtc(struct vn_state* s, uint32_t file, void* arg);

/* Maps `length` bytes at a dumb buffer's map offset for a file; MAP_FAILED
 * with errno when the file has no handle for it or it is too short. */
void* vn_map_buffer(struct vn_state* s, uint32_t file, void* addr, size_t length, int prot, int flags,
                    uint64_t offset);

/* Removes a framebuffer and turns off the planes showing it; fills `planes`
 * with the ids of those planes (count returned) and adds their CRTCs to
 * `crtcs` (a mask by index). */
int vn_remove_fb(struct vn_state* s, struct vn_fb* fb, uint32_t* planes, uint32_t* crtcs);

/* ---- velnor_scanout.c ---- */

/* Writes the picture of the first active CRTC of `crtcs` (a mask by index)
 * to /vboard/scanout.png; nothing when none of them is active. */
void vn_write_scanout(struct vn_state* s, uint32_t crtcs);

/* ---- velnor_log.c ---- */

/* Appends one line "[pid P] TEXT" to /vboard/drm.log. */
void vn_log(int pid, const char* format, ...) __attribute__((format(printf, 2, 3)));

/* A growing line of text for the log. */
struct vn_text {
  char buf[2048];
  size_t len;
};
void vn_append(struct vn_text* t, const char* format, ...) __attribute__((format(printf, 2, 3)));

/* Name of an errno value ("EINVAL"). */
const char* vn_errno_name(int err);
