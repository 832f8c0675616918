/* /vboard/drm.log: one line per commit, mode set, and framebuffers that
 * went with their planes. */
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include "velnor.h"

static void append(struct vn_text* t, const char* format, va_list args) {
  size_t room = sizeof t->buf - 1 - t->len; /* one byte kept for a line end */
  int n = vsnprintf(t->buf + t->len, room + 1, format, args);
  if (n > 0) t->len += (size_t)n < room ? (size_t)n : room;
}

void vn_append(struct vn_text* t, const char* format, ...) {
  va_list args;
  va_start(args, format);
  append(t, format, args);
  va_end(args);
}

void vn_log(int pid, const char* format, ...) {
  struct vn_text line = {.len = 0};
  vn_append(&line, "[pid %d] ", pid);
  va_list args;
  va_start(args, format);
  append(&line, format, args);
  va_end(args);
  line.buf[line.len++] = '\n';
  int fd = open(VN_LOG, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, line.buf, line.len) < 0) {
    /* A lost log line does not fail the request. */
  }
  close(fd);
}

static const struct {
  int err;
  const char* name;
} kErrnos[] = {{EINVAL, "EINVAL"}, {ENOENT, "ENOENT"}, {ENOSPC, "ENOSPC"}, {ERANGE, "ERANGE"},
               {EPERM, "EPERM"},   {ENOMEM, "ENOMEM"}, {EACCES, "EACCES"}, {EBUSY, "EBUSY"}};

const char* vn_errno_name(int err) {
  for (size_t i = 0; i < sizeof kErrnos / sizeof kErrnos[0]; ++i)
    if (kErrnos[i].err == err) return kErrnos[i].name;
  return "error";
}
