/* The device's shared state: mapping it, locking it, the slots of open
 * files, object ids, and releasing what goes with a file. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices.h"
#include "velnor.h"

/* Threads of a process exclude each other with the mutex, processes with
 * an open-file-description lock on byte 0 of the lock file. Byte 1 + slot
 * is held by the open file of that slot for as long as it is open. */
static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
/* Opened on the first vn_lock and kept for the life of the process. It is -1 until then, and again
   after a fork. */
static int g_lock_fd = -1;
/* The shared state mapping, made once per process by map_state and kept until exit. */
static struct vn_state* g_state;

/* Takes, tests or drops a one-byte lock. cmd is an F_OFD_* command, so the lock belongs to the
   description of fd rather than to the process. */
static int lock_byte(int fd, short type, off_t byte, int cmd) {
  struct flock fl = {.l_type = type, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1};
  return fcntl(fd, cmd, &fl);
}

/* A forked child shares the parent's lock description; it takes its own. */
static void after_fork_in_child(void) {
  /* Only the forking thread exists in the child, so a mutex held by another thread at fork time
     would never be released. The mutex is therefore made anew. */
  pthread_mutex_init(&g_mutex, NULL);
  /* Closing drops only the child's reference. The next vn_lock opens a fresh description. */
  if (g_lock_fd >= 0) close(g_lock_fd);
  g_lock_fd = -1;
}

/* Runs at load time, so every later fork resets the lock state in the child. */
__attribute__((constructor)) static void register_fork_handler(void) {
  pthread_atfork(NULL, NULL, after_fork_in_child);
}

/* Empties the buffer directory of its backing files. Names starting with '.' are skipped, which
   covers . and .. */
static void remove_buffers(void) {
  DIR* dir = opendir(VN_BUFFERS);
  if (dir == NULL) return;
  for (struct dirent* e; (e = readdir(dir)) != NULL;)
    if (e->d_name[0] != '.') unlinkat(dirfd(dir), e->d_name, 0);
  closedir(dir);
}

/* Makes the state file from the topology (under the lock). */
static int make_state(int fd) {
  /* The state is built in memory and then written whole. next_serial starts at 1 because serial 0
     marks a free buffer slot. */
  struct vn_state* fresh = calloc(1, sizeof *fresh);
  if (fresh == NULL) return -1;
  fresh->magic = VN_STATE_MAGIC;
  fresh->size = sizeof *fresh;
  fresh->next_serial = 1;
  /* Truncates first so nothing of a longer old file remains past the new state. */
  int ok = vn_load_topology(fresh, VN_TOPOLOGY) == 0 && ftruncate(fd, 0) == 0 &&
           pwrite(fd, fresh, sizeof *fresh, 0) == (ssize_t)sizeof *fresh;
  free(fresh);
  if (!ok) return -1;
  /* The old backing files belong to buffers the fresh state no longer knows. */
  remove_buffers();
  return 0;
}

static int map_state(void) {
  int fd = open(VN_STATE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  uint32_t header[2]; /* magic, size */
  /* The file is rebuilt when it is short, has another magic, or was written for a struct of
     another size. A file of the right shape is used as it stands. */
  if ((pread(fd, header, sizeof header, 0) != (ssize_t)sizeof header || header[0] != VN_STATE_MAGIC ||
       header[1] != sizeof(struct vn_state)) &&
      make_state(fd) != 0) {
    close(fd);
    errno = ENODEV;
    return -1;
  }
  /* The descriptor can be closed once the file is mapped. MAP_SHARED makes changes visible to
     every process mapping the file. */
  void* map = mmap(NULL, sizeof(struct vn_state), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return -1;
  g_state = map;
  return 0;
}

/* A slot is alive while some description holds its byte. The test runs on g_lock_fd, which never
   holds slot bytes, so any holder is reported. A failing fcntl also counts as alive, so a slot is
   never freed on doubt. */
static int slot_alive(uint32_t slot) {
  struct flock fl = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 1 + slot, .l_len = 1};
  return fcntl(g_lock_fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

/* Releases slots whose holder has closed its lock description, for example a process that exited
   without closing the device. */
static void release_dead_files(struct vn_state* s) {
  for (uint32_t slot = 0; slot < VN_MAX_FILES; ++slot)
    if (s->files[slot].in_use && !slot_alive(slot)) vn_file_release(s, slot);
}

/* Returns the state with both the mutex and byte 0 held, or NULL with errno ENODEV and nothing
   held. Every non-NULL return needs a matching vn_unlock. */
struct vn_state* vn_lock(void) {
  pthread_mutex_lock(&g_mutex);
  if (g_lock_fd < 0) g_lock_fd = open(VN_LOCK, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  /* F_OFD_SETLKW waits until another process releases byte 0. */
  if (g_lock_fd < 0 || lock_byte(g_lock_fd, F_WRLCK, 0, F_OFD_SETLKW) != 0) {
    pthread_mutex_unlock(&g_mutex);
    errno = ENODEV;
    return NULL;
  }
  if (g_state == NULL && map_state() != 0) {
    vn_unlock();
    errno = ENODEV;
    return NULL;
  }
  /* Each lock starts by clearing the slots of ended files, so callers never see them. */
  release_dead_files(g_state);
  return g_state;
}

void vn_unlock(void) {
  lock_byte(g_lock_fd, F_UNLCK, 0, F_OFD_SETLK);
  pthread_mutex_unlock(&g_mutex);
}

void velnor_release_ended_files(void) {
  /* Does nothing when there is no state file, so calling it never creates one. */
  if (access(VN_STATE, F_OK) != 0) return;
  /* Taking the lock runs the sweep of dead files, so nothing else is needed. */
  if (vn_lock() != NULL) vn_unlock();
}

/* The caller's pid outside the board's PID namespace: the host's /proc
 * names it as its "self"; getpid() where that /proc is not shown. */
static int32_t host_pid(void) {
  /* Leaves room for the NUL that readlink does not write. */
  char link[32];
  ssize_t n = readlink(VN_HOST_PROC "/self", link, sizeof link - 1);
  if (n <= 0) return getpid();
  link[n] = '\0';
  char* end;
  long pid = strtol(link, &end, 10);
  /* The link is used only when it is all digits naming a positive number, such as "4312". Anything
     else falls back to getpid(). */
  return *end == '\0' && pid > 0 ? (int32_t)pid : getpid();
}

/* Claims the first free slot whose byte a fresh description of the lock file can lock without
   waiting, and hands that descriptor to the caller. The caller keeps it open as long as the file,
   and closing it lets the next vn_lock release the slot. cloexec decides whether the descriptor
   survives exec. */
int vn_file_open(struct vn_state* s, int* lock_fd, int cloexec) {
  for (uint32_t slot = 0; slot < VN_MAX_FILES; ++slot) {
    if (s->files[slot].in_use) continue;
    int fd = open(VN_LOCK, O_RDWR | (cloexec ? O_CLOEXEC : 0));
    if (fd < 0) return -1;
    /* The byte can still be held, for example by a descriptor that outlives a released slot. Such
       a slot is passed over. */
    if (lock_byte(fd, F_WRLCK, 1 + slot, F_OFD_SETLK) != 0) {
      close(fd);
      continue;
    }
    memset(&s->files[slot], 0, sizeof s->files[slot]);
    s->files[slot].in_use = 1;
    s->files[slot].pid = host_pid();
    /* master stores slot + 1, so 0 means no master. The first file opened while none is set
       becomes master. */
    if (s->master == 0) s->master = slot + 1;
    *lock_fd = fd;
    return (int)slot;
  }
  errno = EMFILE;
  return -1;
}

/* Undoes everything a file holds: its framebuffers are removed, its handles dropped and its blobs
   handed to the device, then vn_collect frees what is no longer used. crtcs collects the CRTCs
   whose planes vn_remove_fb turned off. */
void vn_file_release(struct vn_state* s, uint32_t slot) {
  struct vn_text removed = {0}, off = {0};
  uint32_t crtcs = 0;
  for (int i = 0; i < VN_MAX_FBS; ++i) {
    struct vn_fb* fb = &s->fbs[i];
    if (fb->id == 0 || fb->file != slot) continue;
    uint32_t planes[VN_MAX_PLANES];
    /* The ids are gathered as text for the log line, for example " 41 42". */
    vn_append(&removed, " %u", fb->id);
    int n = vn_remove_fb(s, fb, planes, &crtcs);
    for (int p = 0; p < n; ++p) vn_append(&off, " %u", planes[p]);
  }
  for (int i = 0; i < VN_MAX_HANDLES; ++i)
    if (s->handles[i].handle != 0 && s->handles[i].file == slot) s->handles[i].handle = 0;
  /* Device-owned blobs are freed by vn_collect once no property refers to them, so a mode that is
     still in use stays. */
  for (int i = 0; i < VN_MAX_BLOBS; ++i)
    if (s->blobs[i].id != 0 && s->blobs[i].owner == (int32_t)slot) s->blobs[i].owner = VN_OWNER_DEVICE;
  /* Kept for the log line before the slot is cleared. */
  int pid = s->files[slot].pid;
  memset(&s->files[slot], 0, sizeof s->files[slot]);
  if (s->master == slot + 1) s->master = 0;
  vn_collect(s);
  /* Nothing is logged or redrawn unless a plane went off. */
  if (off.len == 0) return;
  vn_log(pid, "closed: framebuffers%s removed, planes%s off", removed.buf, off.buf);
  vn_write_scanout(s, crtcs);
}

/* ---- ids ---- */

#define ID_LIMIT 1024

/* Ids at or above ID_LIMIT are not tracked, so they cannot block a new id. */
static void mark(uint8_t* used, uint32_t id) {
  if (id < ID_LIMIT) used[id] = 1;
}

/* All object kinds share one id space. Returns the smallest id from 1 that no CRTC, encoder,
   connector, plane, property, blob or framebuffer uses, for example 4 when 1 to 3 are taken.
   Returns 0 when every id below ID_LIMIT is taken. */
uint32_t vn_new_id(const struct vn_state* s) {
  uint8_t used[ID_LIMIT] = {0};
  for (uint32_t i = 0; i < s->crtc_count; ++i) mark(used, s->crtcs[i].id);
  for (uint32_t i = 0; i < s->encoder_count; ++i) mark(used, s->encoders[i].id);
  for (uint32_t i = 0; i < s->connector_count; ++i) mark(used, s->connectors[i].id);
  for (uint32_t i = 0; i < s->plane_count; ++i) mark(used, s->planes[i].id);
  for (uint32_t i = 0; i < s->prop_count; ++i) mark(used, s->props[i].id);
  for (int i = 0; i < VN_MAX_BLOBS; ++i) mark(used, s->blobs[i].id);
  for (int i = 0; i < VN_MAX_FBS; ++i) mark(used, s->fbs[i].id);
  for (uint32_t id = 1; id < ID_LIMIT; ++id)
    if (!used[id]) return id;
  return 0;
}

/* Takes the first empty blob slot. Returns NULL when data is longer than VN_BLOB_SIZE, no slot is
   free, or no id is left. The slot's id is still 0 during vn_new_id, so the slot does not count as
   used. */
struct vn_blob* vn_new_blob(struct vn_state* s, int32_t owner, const void* data, uint32_t length) {
  if (length > VN_BLOB_SIZE) return NULL;
  for (int i = 0; i < VN_MAX_BLOBS; ++i) {
    struct vn_blob* b = &s->blobs[i];
    if (b->id != 0) continue;
    uint32_t id = vn_new_id(s);
    if (id == 0) return NULL;
    b->id = id;
    b->owner = owner;
    b->length = length;
    memcpy(b->data, data, length);
    return b;
  }
  return NULL;
}

/* ---- collecting what nothing uses ---- */

static int blob_used(const struct vn_state* s, uint32_t id) {
  /* A blob is used when any blob-typed property of a CRTC, connector or plane holds its id.
     Property types are looked up in s->props through the index each object keeps. */
  const struct vn_props* all[VN_MAX_CRTCS + VN_MAX_CONNECTORS + VN_MAX_PLANES];
  uint32_t n = 0;
  for (uint32_t i = 0; i < s->crtc_count; ++i) all[n++] = &s->crtcs[i].props;
  for (uint32_t i = 0; i < s->connector_count; ++i) all[n++] = &s->connectors[i].props;
  for (uint32_t i = 0; i < s->plane_count; ++i) all[n++] = &s->planes[i].props;
  for (uint32_t o = 0; o < n; ++o)
    for (uint32_t p = 0; p < all[o]->count; ++p)
      if ((s->props[all[o]->prop[p]].flags & DRM_MODE_PROP_BLOB) && all[o]->value[p] == id) return 1;
  return 0;
}

/* bo is an index into s->bos. Handles store it as is, while framebuffers store it plus one and use
   0 for an unused plane. */
static int bo_used(const struct vn_state* s, uint32_t bo) {
  for (int i = 0; i < VN_MAX_HANDLES; ++i)
    if (s->handles[i].handle != 0 && s->handles[i].bo == bo) return 1;
  for (int i = 0; i < VN_MAX_FBS; ++i)
    for (int p = 0; p < 4 && s->fbs[i].id != 0; ++p)
      if (s->fbs[i].bo[p] == bo + 1) return 1;
  return 0;
}

void vn_buffer_path(uint32_t serial, char* path, size_t size) {
  snprintf(path, size, VN_BUFFERS "/%u", serial);
}

/* Frees device-owned blobs that nothing refers to, and buffers with neither a handle nor a
   framebuffer. Blobs of other owners stay. A freed buffer loses its backing file and gets serial
   0, the mark of a free slot. */
void vn_collect(struct vn_state* s) {
  for (int i = 0; i < VN_MAX_BLOBS; ++i)
    if (s->blobs[i].id != 0 && s->blobs[i].owner == VN_OWNER_DEVICE && !blob_used(s, s->blobs[i].id))
      s->blobs[i].id = 0;
  for (uint32_t i = 0; i < VN_MAX_BOS; ++i) {
    if (s->bos[i].serial == 0 || bo_used(s, i)) continue;
    char path[64];
    vn_buffer_path(s->bos[i].serial, path, sizeof path);
    unlink(path);
    s->bos[i].serial = 0;
  }
}

/* ---- lookups ---- */

int vn_crtc_index(const struct vn_state* s, uint32_t id) {
  for (uint32_t i = 0; i < s->crtc_count; ++i)
    if (s->crtcs[i].id == id) return (int)i;
  return -1;
}

int vn_plane_index(const struct vn_state* s, uint32_t id) {
  for (uint32_t i = 0; i < s->plane_count; ++i)
    if (s->planes[i].id == id) return (int)i;
  return -1;
}

int vn_encoder_index(const struct vn_state* s, uint32_t id) {
  for (uint32_t i = 0; i < s->encoder_count; ++i)
    if (s->encoders[i].id == id) return (int)i;
  return -1;
}

int vn_connector_index(const struct vn_state* s, uint32_t id) {
  for (uint32_t i = 0; i < s->connector_count; ++i)
    if (s->connectors[i].id == id) return (int)i;
  return -1;
}

/* Id 0 never matches, so it yields NULL. */
struct vn_fb* vn_fb(struct vn_state* s, uint32_t id) {
  for (int i = 0; i < VN_MAX_FBS && id != 0; ++i)
    if (s->fbs[i].id == id) return &s->fbs[i];
  return NULL;
}

struct vn_blob* vn_blob(struct vn_state* s, uint32_t id) {
  for (int i = 0; i < VN_MAX_BLOBS && id != 0; ++i)
    if (s->blobs[i].id == id) return &s->blobs[i];
  return NULL;
}

/* Returns the buffer index a file's handle names, or -1. Handle 0 is never valid. */
int vn_handle_bo(const struct vn_state* s, uint32_t file, uint32_t handle) {
  for (int i = 0; i < VN_MAX_HANDLES && handle != 0; ++i)
    if (s->handles[i].handle == handle && s->handles[i].file == file) return (int)s->handles[i].bo;
  return -1;
}

/* Returns the file's existing handle for bo if it has one. Otherwise it registers the smallest
   number that file does not use, for example 2 when it holds 1 and 3. Returns 0 when the table has
   no free entry. Handles are per file, so two files may use the same number. */
uint32_t vn_handle_for(struct vn_state* s, uint32_t file, uint32_t bo) {
  uint8_t used[VN_MAX_HANDLES + 2] = {0};
  int free_entry = -1;
  for (int i = 0; i < VN_MAX_HANDLES; ++i) {
    const struct vn_handle* h = &s->handles[i];
    if (h->handle == 0) {
      if (free_entry < 0) free_entry = i;
      continue;
    }
    if (h->file != file) continue;
    if (h->bo == bo) return h->handle;
    if (h->handle <= VN_MAX_HANDLES) used[h->handle] = 1;
  }
  if (free_entry < 0) return 0;
  uint32_t handle = 1;
  while (used[handle]) ++handle;
  s->handles[free_entry] = (struct vn_handle){handle, file, bo};
  return handle;
}

/* Returns the first primary plane that can sit on the CRTC at index crtc, or -1. */
int vn_primary_plane(const struct vn_state* s, int crtc) {
  for (uint32_t i = 0; i < s->plane_count; ++i)
    if (s->planes[i].type == VN_PLANE_PRIMARY && (s->planes[i].crtc_mask & (1u << crtc))) return (int)i;
  return -1;
}

/* type 0 accepts any kind, and kinds are tried in the order CRTC, plane, connector. Connectors
   marked unreadable are not found. On a miss the result has type 0, index -1 and props NULL. */
struct vn_object vn_object(struct vn_state* s, uint32_t id, uint32_t type) {
  struct vn_object o = {0, -1, NULL};
  int i;
  if ((type == 0 || type == DRM_MODE_OBJECT_CRTC) && (i = vn_crtc_index(s, id)) >= 0)
    o = (struct vn_object){DRM_MODE_OBJECT_CRTC, i, &s->crtcs[i].props};
  else if ((type == 0 || type == DRM_MODE_OBJECT_PLANE) && (i = vn_plane_index(s, id)) >= 0)
    o = (struct vn_object){DRM_MODE_OBJECT_PLANE, i, &s->planes[i].props};
  else if ((type == 0 || type == DRM_MODE_OBJECT_CONNECTOR) && (i = vn_connector_index(s, id)) >= 0 &&
           !s->connectors[i].unreadable)
    o = (struct vn_object){DRM_MODE_OBJECT_CONNECTOR, i, &s->connectors[i].props};
  return o;
}
