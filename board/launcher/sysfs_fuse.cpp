#define FUSE_USE_VERSION 31

#include "sysfs_fuse.h"

#include "error.h"
#include "kernel_nodes.h"
#include "server_process.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vboard {

namespace {

// The size a sysfs attribute reports, whatever its text.
constexpr off_t kPageSize = 4096;

struct Server {
  int sys;      // the board's /sys tree underneath the mount
  int vboard;   // the board's /vboard store, for the journal
  int journal;  // opened on the first write
  KernelNodes nodes;
};

Server* server() { return static_cast<Server*>(fuse_get_context()->private_data); }

// FUSE paths start with "/"; the tree is reached relative to its descriptor.
std::string rel(const char* path) { return path[1] == '\0' ? "." : path + 1; }

// One line per accepted write: the path inside the board and the value
// without its trailing line feeds.
void journal(const char* path, const char* buf, size_t size) {
  Server* s = server();
  if (s->journal < 0)
    s->journal = openat(s->vboard, "sysfs-writes", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (s->journal < 0) return;
  while (size > 0 && buf[size - 1] == '\n') --size;
  const std::string line = "/sys" + std::string(path) + " " + std::string(buf, size) + "\n";
  if (write(s->journal, line.data(), line.size()) < 0) {
    // A lost journal line is not the writer's failure.
  }
}

void* fsInit(fuse_conn_info*, fuse_config* cfg) {
  // Every look-up and attribute comes fresh from the tree: faults and
  // writes show at once.
  cfg->entry_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->negative_timeout = 0;
  return server();
}

int fsGetattr(const char* path, struct stat* st, fuse_file_info*) {
  Server* s = server();
  if (fstatat(s->sys, rel(path).c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) return -errno;
  if (S_ISREG(st->st_mode) && s->nodes.isNode(rel(path))) {
    st->st_size = kPageSize;
    st->st_mode = S_IFREG | (s->nodes.writable(rel(path)) ? 0644 : 0444);
  }
  return 0;
}

int fsReadlink(const char* path, char* buf, size_t size) {
  const ssize_t n = readlinkat(server()->sys, rel(path).c_str(), buf, size - 1);
  if (n < 0) return -errno;
  buf[n] = '\0';
  return 0;
}

int fsReaddir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  const int fd = openat(server()->sys, rel(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return -ENOMEM;
  }
  while (dirent* e = readdir(dir)) fill(buf, e->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  closedir(dir);
  return 0;
}

// Nodes are read and written by path on each call (fh stays -1) and bypass
// the page cache, so every read shows the current state; other files keep a
// descriptor of the tree's file.
int fsOpen(const char* path, fuse_file_info* fi) {
  Server* s = server();
  const std::string p = rel(path);
  if (s->nodes.isNode(p)) {
    struct stat st;
    if (fstatat(s->sys, p.c_str(), &st, 0) != 0) return -errno;
    if ((fi->flags & O_ACCMODE) != O_RDONLY && !s->nodes.writable(p)) return -EACCES;
    fi->fh = static_cast<uint64_t>(-1);
    fi->direct_io = 1;
    return 0;
  }
  const int fd = openat(s->sys, p.c_str(), (fi->flags & ~O_CREAT) | O_CLOEXEC);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

// sysfs has no way to make files.
int fsCreate(const char*, mode_t, fuse_file_info*) { return -EACCES; }

bool isNodeHandle(const fuse_file_info* fi) { return fi->fh == static_cast<uint64_t>(-1); }

int fsRead(const char* path, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  if (!isNodeHandle(fi)) {
    const ssize_t n = pread(static_cast<int>(fi->fh), buf, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
  }
  const int fd = openat(server()->sys, rel(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const ssize_t n = pread(fd, buf, size, offset);
  const int err = errno;
  close(fd);
  return n < 0 ? -err : static_cast<int>(n);
}

int fsWrite(const char* path, const char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  int result;
  if (isNodeHandle(fi)) {
    result = server()->nodes.store(rel(path), std::string(buf, size));
    if (result == 0) result = static_cast<int>(size);
  } else {
    const ssize_t n = pwrite(static_cast<int>(fi->fh), buf, size, offset);
    result = n < 0 ? -errno : static_cast<int>(n);
  }
  if (result > 0) journal(path, buf, size);
  return result;
}

// Truncating a node (an open for writing does) changes nothing, as in sysfs.
int fsTruncate(const char* path, off_t size, fuse_file_info* fi) {
  if (fi != nullptr && !isNodeHandle(fi))
    return ftruncate(static_cast<int>(fi->fh), size) == 0 ? 0 : -errno;
  Server* s = server();
  const std::string p = rel(path);
  if (s->nodes.isNode(p)) return 0;
  const int fd = openat(s->sys, p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int result = ftruncate(fd, size) == 0 ? 0 : -errno;
  close(fd);
  return result;
}

int fsRelease(const char*, fuse_file_info* fi) {
  if (!isNodeHandle(fi)) close(static_cast<int>(fi->fh));
  return 0;
}

fuse_operations operations() {
  fuse_operations ops{};
  ops.init = fsInit;
  ops.getattr = fsGetattr;
  ops.readlink = fsReadlink;
  ops.readdir = fsReaddir;
  ops.open = fsOpen;
  ops.create = fsCreate;
  ops.read = fsRead;
  ops.write = fsWrite;
  ops.truncate = fsTruncate;
  ops.release = fsRelease;
  return ops;
}

// Only the server keeps the connection to the kernel open: should it ever
// end, the board's /sys accesses fail instead of waiting for it forever.
void leaveConnectionToServer(fuse* fs) { close(fuse_session_fd(fuse_get_session(fs))); }

int openDir(const std::string& path) {
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw sysError("open " + path);
  return fd;
}

}  // namespace

void serveSysfs(const std::string& root) {
  const std::string mountPoint = root + "/sys";
  const int sys = openDir(mountPoint);
  static Server state{sys, openDir(root + "/vboard"), -1, KernelNodes(sys)};
  char name[] = "vboard-sysfs";
  char* argv[] = {name, nullptr};
  fuse_args args = FUSE_ARGS_INIT(1, argv);
  static const fuse_operations ops = operations();
  fuse* fs = fuse_new(&args, &ops, sizeof ops, &state);
  if (fs == nullptr) throw Error("cannot start the sysfs server");
  if (fuse_mount(fs, mountPoint.c_str()) != 0) throw Error("cannot mount the sysfs server on " + mountPoint);
  const pid_t pid = fork();
  if (pid < 0) throw sysError("fork the sysfs server");
  if (pid == 0) {
    detachServer();
    _exit(fuse_loop(fs) == 0 ? 0 : 1);
  }
  leaveConnectionToServer(fs);
}

}  // namespace vboard
