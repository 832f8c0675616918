/*
 * Cuts the sync byte stream into records and builds the 8-byte headers that the board's answers
 * start with. SyncReader::next reads a header, looks up the id's body limit in bodyLimit, and
 * consumes the record only once its whole body has arrived. parseSendTarget splits a SEND body
 * into a path and a mode.
 */
#include "adb_sync_protocol.h"

#include <cerrno>
#include <cstdlib>

namespace vboard::adb {

namespace {

// The longest body each id may carry; 0 for records with none.
bool bodyLimit(uint32_t id, uint32_t& limit) {
  switch (id) {
    case kSyncStat:
    case kSyncStat2:
    case kSyncLstat2:
    case kSyncList:
    case kSyncSend:
    case kSyncRecv:
      limit = kMaxSyncPath;
      return true;
    case kSyncData:
      limit = kMaxSyncData;
      return true;
    case kSyncDone:
    case kSyncQuit:
      limit = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

SyncReader::Result SyncReader::next(SyncRecord& out, std::string& why) {
  if (bytes_.size() < 8) return Result::kNeedMore;
  const uint32_t id = wordAt(bytes_.data()), value = wordAt(bytes_.data() + 4);
  uint32_t limit = 0;
  if (!bodyLimit(id, limit)) {
    why = "unknown sync request " + commandName(id);
    return Result::kBad;
  }
  // For DONE and QUIT the word is not a length (for DONE it is a time), so the body is empty
  // whatever the word says.
  const uint32_t length = limit == 0 ? 0 : value;
  // This is checked before waiting for bytes, so a length such as 0x80000000 fails at once instead
  // of being buffered.
  if (length > limit) {
    why = commandName(id) + " of " + std::to_string(length) + " bytes is above " + std::to_string(limit);
    return Result::kBad;
  }
  // The subtraction cannot wrap, because at least 8 bytes are present.
  if (bytes_.size() - 8 < length) return Result::kNeedMore;
  out.id = id;
  out.value = value;
  out.bytes.assign(bytes_.data() + 8, length);
  bytes_.take(8 + length);
  return Result::kRecord;
}

bool parseSendTarget(const std::string& request, std::string& path, uint32_t& mode) {
  // The last comma splits the text, so commas stay in the path: "/data/a,b,33188" gives the path
  // "/data/a,b" and the mode 33188.
  const size_t comma = request.rfind(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == request.size()) return false;
  const std::string digits = request.substr(comma + 1);
  // Ten digits keep the number below 10^10, and the check that follows keeps it within 32 bits.
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 10) return false;
  const unsigned long value = std::strtoul(digits.c_str(), nullptr, 10);
  if (value > 0xffffffffUL) return false;
  path = request.substr(0, comma);
  mode = static_cast<uint32_t>(value);
  return path.find('\0') == std::string::npos;
}

std::string syncHeader(uint32_t id, uint32_t value) {
  std::string out;
  appendWord(out, id);
  appendWord(out, value);
  return out;
}

}  // namespace vboard::adb
