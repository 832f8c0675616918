// The sync service's requests (adb push, pull, ls, stat), read from the
// stream as bytes: records of a four-letter id and a little-endian 32-bit
// word, most followed by that many bytes. The host's records cross its
// WRTE boundaries, so the stream is parsed whatever way it was cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "adb_packet.h"

namespace vboard::adb {

constexpr uint32_t kSyncStat = command("STAT");   // v1 stat (lstat), also its answer
constexpr uint32_t kSyncStat2 = command("STA2");  // stat, v2 answer
constexpr uint32_t kSyncLstat2 = command("LST2");
constexpr uint32_t kSyncList = command("LIST");
constexpr uint32_t kSyncSend = command("SEND");
constexpr uint32_t kSyncRecv = command("RECV");
constexpr uint32_t kSyncData = command("DATA");
constexpr uint32_t kSyncDone = command("DONE");
constexpr uint32_t kSyncQuit = command("QUIT");
constexpr uint32_t kSyncDent = command("DENT");
constexpr uint32_t kSyncOkay = command("OKAY");
constexpr uint32_t kSyncFail = command("FAIL");

// Longest path a request may name, and largest DATA record.
constexpr uint32_t kMaxSyncPath = 4096;
constexpr uint32_t kMaxSyncData = 64 * 1024;

struct SyncRecord {
  uint32_t id = 0;
  uint32_t value = 0;  // DONE: the file's modification time
  std::string bytes;   // a request's path, or a DATA record's data
};

class SyncReader {
 public:
  enum class Result { kRecord, kNeedMore, kBad };
  void feed(const char* data, size_t size) { bytes_.feed(data, size); }
  // kBad: an unknown id, or a path or data record longer than allowed (a
  // length with its top bit set, "negative", is one); `why` says which.
  Result next(SyncRecord& out, std::string& why);

 private:
  ByteQueue bytes_;
};

// A SEND request's "PATH,MODE" (MODE in decimal); false when malformed.
bool parseSendTarget(const std::string& request, std::string& path, uint32_t& mode);

// An 8-byte record header, as the board answers.
std::string syncHeader(uint32_t id, uint32_t value);

}  // namespace vboard::adb
