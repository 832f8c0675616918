/*
 * Serves one sync stream. SyncSession::run reads the stream, SyncReader cuts it into records, and
 * handle dispatches each record to the stat, list, receive and send steps, which write their
 * replies straight back to the stream. A SEND starts an Upload in upload_, which carries the
 * following DATA records until DONE finishes it. While an upload is active only DATA and DONE are
 * accepted. A handler returning false ends the session, and a file still open at the end is
 * removed.
 */
#include "adb_sync.h"

#include "adb_sync_protocol.h"
#include "fsutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vboard::adb {

namespace {

void putLong(std::string& out, uint64_t value) {
  // A 64-bit value goes out as two little-endian words, the low word first.
  appendWord(out, static_cast<uint32_t>(value));
  appendWord(out, static_cast<uint32_t>(value >> 32));
}

std::string errorText(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// A file being received (SEND ... DONE).
struct Upload {
  bool active = false;
  std::string path;
  uint32_t mode = 0;
  int fd = -1;
  std::string linkTarget;  // a symbolic link's target, gathered from DATA
  std::string failure;     // the first error; later DATA is read and dropped
};

class SyncSession {
 public:
  explicit SyncSession(int stream) : stream_(stream) {}
  void run();

 private:
  bool handle(const SyncRecord& r);  // false: the session ends
  bool reply(const std::string& bytes) { return writeAll(stream_, bytes); }
  bool fail(const std::string& why) { return reply(syncHeader(kSyncFail, static_cast<uint32_t>(why.size())) + why); }
  bool stat1(const std::string& path);
  bool stat2(const std::string& path, bool follow);
  bool list(const std::string& path);
  bool recv(const std::string& path);
  void beginSend(const std::string& target);
  void data(const std::string& bytes);
  bool done(uint32_t mtime);

  int stream_;
  Upload upload_;
};

bool SyncSession::stat1(const std::string& path) {
  struct stat st {};
  // Only the 4-byte id is kept from the header, because the v1 answer follows it directly with
  // three words: mode, size and mtime. When lstat fails, all three are zero.
  std::string out = syncHeader(kSyncStat, 0).substr(0, 4);
  if (lstat(path.c_str(), &st) != 0) st = {};
  appendWord(out, st.st_mode);
  appendWord(out, static_cast<uint32_t>(st.st_size));
  appendWord(out, static_cast<uint32_t>(st.st_mtime));
  return reply(out);
}

bool SyncSession::stat2(const std::string& path, bool follow) {
  struct stat st {};
  const int result = follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
  // errno is taken before any other call can change it; it travels as the header's value word.
  const uint32_t error = result == 0 ? 0 : static_cast<uint32_t>(errno);
  if (result != 0) st = {};
  std::string out = syncHeader(follow ? kSyncStat2 : kSyncLstat2, error);
  // On failure every field is zero and only the header tells why. 64-bit fields go through
  // putLong.
  putLong(out, st.st_dev);
  putLong(out, st.st_ino);
  appendWord(out, st.st_mode);
  appendWord(out, static_cast<uint32_t>(st.st_nlink));
  appendWord(out, st.st_uid);
  appendWord(out, st.st_gid);
  putLong(out, static_cast<uint64_t>(st.st_size));
  putLong(out, static_cast<uint64_t>(st.st_atime));
  putLong(out, static_cast<uint64_t>(st.st_mtime));
  putLong(out, static_cast<uint64_t>(st.st_ctime));
  return reply(out);
}

bool SyncSession::list(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    std::string out;
    while (dirent* entry = readdir(dir)) {
      struct stat st {};
      // Entries that cannot be lstat'ed, for example ones removed after readdir returned them, are
      // skipped. "." and ".." are listed like any other entry.
      if (lstat((path + "/" + entry->d_name).c_str(), &st) != 0) continue;
      const size_t nameLength = std::strlen(entry->d_name);
      out += syncHeader(kSyncDent, st.st_mode);
      appendWord(out, static_cast<uint32_t>(st.st_size));
      appendWord(out, static_cast<uint32_t>(st.st_mtime));
      appendWord(out, static_cast<uint32_t>(nameLength));
      out.append(entry->d_name, nameLength);
      // DENT records are batched and flushed once the buffer reaches kMaxSyncData. A failed flush
      // stops the loop, and the reply below, given what is left, decides the result.
      if (out.size() >= kMaxSyncData && !reply(out)) break;
      if (out.size() >= kMaxSyncData) out.clear();
    }
    closedir(dir);
    if (!reply(out)) return false;
  }
  // A directory that cannot be opened still gets DONE, which reads as an empty listing. DONE is
  // padded with 12 zero bytes to a DENT's fixed shape with an empty name.
  return reply(syncHeader(kSyncDone, 0) + std::string(12, '\0'));
}

bool SyncSession::recv(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errorText("open failed", errno));
  // One record per read: the header is written into the room before the data.
  std::string chunk(8 + kMaxSyncData, '\0');
  for (;;) {
    // The data is read at offset 8, so the header can be written in front of it without moving the
    // bytes.
    const ssize_t n = read(fd, &chunk[8], kMaxSyncData);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return fail(errorText("read failed", err));
    }
    // End of file ends the loop, so an empty file gets only DONE.
    if (n == 0) break;
    // The header overwrites the first 8 bytes in place; a 100-byte read sends 108 bytes.
    chunk.replace(0, 8, syncHeader(kSyncData, static_cast<uint32_t>(n)));
    if (!writeAll(stream_, chunk.data(), 8 + static_cast<size_t>(n))) {
      close(fd);
      return false;
    }
  }
  close(fd);
  return reply(syncHeader(kSyncDone, 0));
}

// Parent directories are made as a push to a new folder needs them.
void makeParents(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A path with no slash, or only a leading one, has no parent to make. "/data/x/y" makes
  // "/data/x".
  if (slash == std::string::npos || slash == 0) return;
  try {
    makeDirs(path.substr(0, slash));
  } catch (...) {
    // the open that follows reports why
  }
}

void SyncSession::beginSend(const std::string& target) {
  // A new SEND discards any state left by the one before it.
  upload_ = Upload();
  upload_.active = true;
  if (!parseSendTarget(target, upload_.path, upload_.mode)) {
    // The upload stays active with a failure, so its DATA is drained and DONE answers FAIL.
    upload_.failure = "bad SEND request: " + target;
    return;
  }
  makeParents(upload_.path);
  // A symlink gets no file here; its target collects from DATA, and the link is made at DONE.
  if (S_ISLNK(upload_.mode)) return;
  const char* path = upload_.path.c_str();
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  // The mask drops the file-type bits; because of umask(0) in run, the permission bits stand as
  // sent.
  upload_.fd = open(path, flags, upload_.mode & 07777);
  if (upload_.fd < 0 && errno == ETXTBSY && unlink(path) == 0)  // a program running from it
    upload_.fd = open(path, flags, upload_.mode & 07777);
  if (upload_.fd < 0) upload_.failure = errorText("couldn't create file", errno);
}

void SyncSession::data(const std::string& bytes) {
  // After a failure, DATA is still accepted but dropped, so the stream stays in step until DONE.
  if (!upload_.failure.empty()) return;
  if (S_ISLNK(upload_.mode)) {
    upload_.linkTarget += bytes;
    return;
  }
  if (!writeAll(upload_.fd, bytes)) upload_.failure = errorText("write failed", errno);
}

bool SyncSession::done(uint32_t mtime) {
  // upload_ is reset before any reply, so the next record is handled as a fresh request whatever
  // happens here.
  Upload u = std::move(upload_);
  upload_ = Upload();
  if (u.failure.empty() && S_ISLNK(u.mode)) {
    // Any existing entry is removed first, because symlink refuses a name that already exists; the
    // unlink's own result is not checked.
    unlink(u.path.c_str());
    if (symlink(u.linkTarget.c_str(), u.path.c_str()) != 0) u.failure = errorText("symlink failed", errno);
  }
  if (u.fd >= 0) {
    // Both the access time and the modification time become the host's mtime, in whole seconds.
    const timespec times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    futimens(u.fd, times);  // kernel nodes keep their own times
    if (close(u.fd) != 0 && u.failure.empty()) u.failure = errorText("close failed", errno);
    if (!u.failure.empty()) unlink(u.path.c_str());  // no half file stays
  }
  if (!u.failure.empty()) return fail(u.failure);
  return reply(syncHeader(kSyncOkay, 0));
}

bool SyncSession::handle(const SyncRecord& r) {
  // During a SEND, any record other than DATA or DONE is refused with FAIL and ends the session.
  if (upload_.active) {
    if (r.id == kSyncData) {
      data(r.bytes);
      return true;
    }
    if (r.id == kSyncDone) return done(r.value);
    fail(commandName(r.id) + " in the middle of a SEND");
    return false;
  }
  // The C calls would cut a path at its first NUL, so such paths are refused before any of them
  // runs.
  if (r.bytes.find('\0') != std::string::npos) {
    fail("a path with a NUL byte");
    return false;
  }
  switch (r.id) {
    case kSyncStat:
      return stat1(r.bytes);
    case kSyncStat2:
      return stat2(r.bytes, true);
    case kSyncLstat2:
      return stat2(r.bytes, false);
    case kSyncList:
      return list(r.bytes);
    case kSyncRecv:
      return recv(r.bytes);
    case kSyncSend:
      beginSend(r.bytes);
      return true;
    case kSyncQuit:
      // QUIT ends the session without a reply.
      return false;
    default:
      fail(commandName(r.id) + " outside a SEND");
      return false;
  }
}

void SyncSession::run() {
  umask(0);  // a pushed file gets the mode the host sent
  SyncReader reader;
  std::string buffer(kMaxPayload, '\0');
  for (;;) {
    // Records may straddle reads; the reader keeps any incomplete tail until more bytes arrive.
    const ssize_t n = read(stream_, &buffer[0], buffer.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero means the host closed the stream; both zero and an error end the session.
    if (n <= 0) break;
    reader.feed(buffer.data(), static_cast<size_t>(n));
    SyncRecord record;
    std::string why;
    // Every complete record buffered so far is handled before the next read.
    for (;;) {
      const SyncReader::Result r = reader.next(record, why);
      if (r == SyncReader::Result::kNeedMore) break;
      if (r == SyncReader::Result::kBad) {
        fail(why);
        goto end;
      }
      if (!handle(record)) goto end;
    }
  }
end:
  // A symlink upload has no fd, so nothing is removed for it here.
  if (upload_.fd >= 0) {
    close(upload_.fd);
    unlink(upload_.path.c_str());  // an upload cut short leaves no half file
  }
}

}  // namespace

void serveSync(int stream) { SyncSession(stream).run(); }

}  // namespace vboard::adb
