// Board paths resolved from the host as the board's own programs resolve
// them: a program on the board may have made any link (to "/etc", to
// "../../../home"), and what the launcher does at a board path (a fault, a
// file pushed) must stay inside the board's root. Every path here is
// resolved by openat2 with RESOLVE_IN_ROOT under DIR/root: an absolute link
// starts again from the board's root, ".." never climbs above it, so no
// link leads onto the host.
#pragma once

#include "layout.h"

#include <string>
#include <sys/types.h>

namespace vboard {

// An open descriptor, closed with the object.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept;
  int get() const { return fd_; }
  // A host path naming the open file (/proc/self/fd/N), for calls that take
  // a path; it names that file whatever links change later.
  std::string path() const;

 private:
  int fd_;
};

// Opens the board path `inside` (absolute) with open(2)'s `flags` (and
// `mode` for O_CREAT), every link on the way followed inside the board.
// Throws, naming the board path, when it cannot be opened.
Fd openInRoot(const BoardDir& board, const std::string& inside, int flags, mode_t mode = 0);

// Whether something is at `inside`: the directories on the way followed
// inside the board, a link at the end counted itself (even dangling).
bool presentInRoot(const BoardDir& board, const std::string& inside);

// Removes what is at `inside`: a link itself, not what it points to; a
// directory with everything below it, links in it removed, not followed.
// Throws when nothing is there or it cannot be removed.
void removeInRoot(const BoardDir& board, const std::string& inside);

}  // namespace vboard
