/*
 * Resolves board paths from the host with openat2 and RESOLVE_IN_ROOT, against a descriptor of
 * DIR/root opened fresh for each call. Presence checks and recursive removal are built on top of
 * this. openParent resolves only the directory part, and the last name is then handled with *at
 * calls that never follow it. Fd owns each descriptor and closes it when dropped or replaced.
 */
#include "in_root.h"

#include "error.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace vboard {

Fd::~Fd() {
  if (fd_ >= 0) close(fd_);
}

// Closes the descriptor it held, takes the other's and sets the other to -1 so that its destructor
// closes nothing; self-assignment changes nothing.
Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::string Fd::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

namespace {

void checkInside(const std::string& inside) {
  if (inside.empty() || inside[0] != '/') throw Error("not an absolute board path: " + inside);
}

// openat2 under the board's root; -1 with errno on failure.
int openat2InRoot(const BoardDir& board, const std::string& inside, int flags, mode_t mode) {
  const int root = open(board.root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return -1;
  open_how how{};
  // O_CLOEXEC is always added. A mode is passed only with O_CREAT, because openat2 refuses a
  // nonzero mode without it.
  how.flags = static_cast<unsigned long long>(flags) | O_CLOEXEC;
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
  int fd;
  do {
    fd = static_cast<int>(syscall(SYS_openat2, root, inside.c_str(), &how, sizeof how));
  } while (fd < 0 && errno == EAGAIN);
  // errno is saved around close so the caller sees the error from openat2, not from close.
  const int err = errno;
  close(root);
  errno = err;
  return fd;
}

// The directory holding `inside`, followed inside the board, and the last
// name of `inside` (which is not followed).
Fd openParent(const BoardDir& board, const std::string& inside, std::string* name) {
  checkInside(inside);
  std::string path = inside;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  *name = path.substr(slash + 1);
  if (name->empty() || *name == "." || *name == "..") throw Error("not a board path that names an entry: " + inside);
  return openInRoot(board, slash == 0 ? "/" : path.substr(0, slash), O_PATH | O_DIRECTORY);
}

// Removes the entry `name` of the directory `dir`, a directory with what it
// holds; links are removed, never followed.
void removeEntry(int dir, const std::string& name, const std::string& inside) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) throw sysError("remove " + inside);
  if (S_ISDIR(st.st_mode)) {
    const int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) throw sysError("remove " + inside);
    DIR* entries = fdopendir(sub);
    if (entries == nullptr) {
      close(sub);
      throw sysError("remove " + inside);
    }
    // All names are collected before anything is removed, so deleting entries cannot disturb the
    // readdir walk.
    std::vector<std::string> names;
    while (const dirent* e = readdir(entries))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    try {
      for (const std::string& n : names) removeEntry(dirfd(entries), n, inside + "/" + n);
    } catch (...) {
      closedir(entries);
      throw;
    }
    closedir(entries);
  }
  if (unlinkat(dir, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) throw sysError("remove " + inside);
}

}  // namespace

Fd openInRoot(const BoardDir& board, const std::string& inside, int flags, mode_t mode) {
  checkInside(inside);
  const int fd = openat2InRoot(board, inside, flags, mode);
  if (fd < 0) {
    if (errno == ENOSYS) throw Error("the host's kernel lacks openat2 (Linux 5.6 or later needed)");
    throw sysError("open " + inside + " on the board");
  }
  return Fd(fd);
}

bool presentInRoot(const BoardDir& board, const std::string& inside) {
  std::string name;
  Fd parent;
  try {
    parent = openParent(board, inside, &name);
  } catch (const Error&) {
    return false;
  }
  struct stat st;
  return fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void removeInRoot(const BoardDir& board, const std::string& inside) {
  // Checking presence first turns a missing path into a plain "no PATH" error instead of a system
  // error from fstatat.
  if (!presentInRoot(board, inside)) throw Error("no " + inside + " on this board");
  std::string name;
  const Fd parent = openParent(board, inside, &name);
  removeEntry(parent.get(), name, inside);
}

}  // namespace vboard
