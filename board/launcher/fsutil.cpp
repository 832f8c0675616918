/*
 * Thin wrappers over POSIX file calls. Each failure throws an Error naming the operation and the
 * path, with the strerror text, except writeAll, which returns false instead.
 */
#include "fsutil.h"

#include "error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vboard {

Error sysError(const std::string& what) {
  return Error(what + ": " + std::strerror(errno));
}

void makeDirs(const std::string& path) {
  // Creates each prefix that ends before a slash, then the whole path: for "/a/b" it tries "/a"
  // and then "/a/b". EEXIST is accepted, so a second call does nothing.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) throw sysError("mkdir " + part);
  }
}

static std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/a/b" gives "/a", and "/x" gives "/" instead of an empty string.
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

void writeFile(const std::string& path, const std::string& text, mode_t mode) {
  makeDirs(parentOf(path));
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw sysError("create " + path);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      throw sysError("write " + path);
    }
    done += static_cast<size_t>(n);
  }
  // open applies the mode only to a new file, and through the umask, so it is set again here; an
  // existing file also gets the mode asked for.
  fchmod(fd, mode);
  close(fd);
}

std::string readFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw sysError("open " + path);
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      throw sysError("read " + path);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

bool present(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void ensureFile(const std::string& path) {
  if (present(path)) return;
  makeDirs(parentOf(path));
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw sysError("create " + path);
  close(fd);
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    // EAGAIN means a non-blocking descriptor is full: poll with no timeout waits until it can take
    // more, then the same chunk is tried again.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin without progress.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace vboard
