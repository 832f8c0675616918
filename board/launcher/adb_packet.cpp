/*
 * Frames adb packets: encode lays out the six header words and the payload, and PacketReader::next
 * cuts whole packets from a ByteQueue. take only moves start_ and feed compacts before appending,
 * so data() stays valid until the next feed.
 */
#include "adb_packet.h"

#include <cstdio>

namespace vboard::adb {

void appendWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void ByteQueue::feed(const char* data, size_t size) {
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(data, size);
}

uint32_t wordAt(const char* at) {
  uint32_t value = 0;
  // at[3] is the most significant byte: bytes 01 00 00 00 read as 1.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(at[i]);
  return value;
}

std::string encode(uint32_t command, uint32_t arg0, uint32_t arg1, const char* payload, size_t size,
                   bool checksum) {
  uint32_t sum = 0;
  // Sum of the unsigned payload bytes, wrapping modulo 2^32.
  if (checksum)
    for (size_t i = 0; i < size; ++i) sum += static_cast<unsigned char>(payload[i]);
  std::string out;
  out.reserve(kHeaderSize + size);
  appendWord(out, command);
  appendWord(out, arg0);
  appendWord(out, arg1);
  appendWord(out, static_cast<uint32_t>(size));
  appendWord(out, sum);
  appendWord(out, command ^ 0xffffffffu);
  out.append(payload, size);
  return out;
}

PacketReader::Result PacketReader::next(Packet& out, std::string& why) {
  if (bytes_.size() < kHeaderSize) return Result::kNeedMore;
  const char* header = bytes_.data();
  const uint32_t cmd = wordAt(header), length = wordAt(header + 12), magic = wordAt(header + 20);
  if (magic != (cmd ^ 0xffffffffu)) {
    why = "bad magic in a " + commandName(cmd) + " header";
    return Result::kBad;
  }
  // Checked before waiting for the payload, so a huge length fails at once instead of being
  // buffered.
  if (length > kMaxPayload) {
    why = commandName(cmd) + " payload of " + std::to_string(length) + " bytes is above " +
          std::to_string(kMaxPayload);
    return Result::kBad;
  }
  // No underflow: the size is at least kHeaderSize here.
  if (bytes_.size() - kHeaderSize < length) return Result::kNeedMore;
  out.command = cmd;
  out.arg0 = wordAt(header + 4);
  out.arg1 = wordAt(header + 8);
  out.payload.assign(header + kHeaderSize, length);
  // Taken only after the payload is copied, as header points into the queue.
  bytes_.take(kHeaderSize + length);
  return Result::kPacket;
}

std::string serviceName(const std::string& payload) { return payload.substr(0, payload.find('\0')); }

std::string commandName(uint32_t command) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(command >> (8 * i));
    // Any byte outside A-Z makes the whole word print in hex, e.g. 0 becomes "0x00000000".
    if (c < 'A' || c > 'Z') {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08x", command);
      return hex;
    }
    name.push_back(c);
  }
  return name;
}

}  // namespace vboard::adb
