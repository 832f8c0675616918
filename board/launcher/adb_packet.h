// The adb transport's framing, as the host's adb client speaks it over TCP:
// a 24-byte header of six little-endian 32-bit words (command, arg0, arg1,
// payload length, payload checksum, magic = command ^ 0xffffffff) followed by
// the payload. The host may write a header and its payload separately, so
// the connection is read as a byte stream and packets are cut out of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vboard::adb {

constexpr uint32_t command(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(name[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(name[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(name[3])) << 24;
}

constexpr uint32_t kCnxn = command("CNXN");
constexpr uint32_t kAuth = command("AUTH");
constexpr uint32_t kOpen = command("OPEN");
constexpr uint32_t kOkay = command("OKAY");
constexpr uint32_t kClse = command("CLSE");
constexpr uint32_t kWrte = command("WRTE");

// Protocol version that lets both sides skip the payload checksum.
constexpr uint32_t kVersion = 0x01000001;
// Largest payload the board accepts and announces in its CNXN.
constexpr uint32_t kMaxPayload = 1u << 20;
constexpr size_t kHeaderSize = 24;

// Bytes received and not yet taken, for the readers that cut records out of
// a stream: what was taken is dropped at the next feed.
class ByteQueue {
 public:
  void feed(const char* data, size_t size);
  size_t size() const { return buffer_.size() - start_; }
  const char* data() const { return buffer_.data() + start_; }
  void take(size_t n) { start_ += n; }

 private:
  std::string buffer_;
  size_t start_ = 0;
};

// A little-endian 32-bit word, read and appended.
uint32_t wordAt(const char* at);
void appendWord(std::string& out, uint32_t value);

struct Packet {
  uint32_t command = 0, arg0 = 0, arg1 = 0;
  std::string payload;
};

// The header and payload of a packet, ready to send; the checksum is left 0
// unless asked for (hosts older than kVersion check it).
std::string encode(uint32_t command, uint32_t arg0, uint32_t arg1, const char* payload, size_t size,
                   bool checksum);

// Cuts packets out of the bytes received so far.
class PacketReader {
 public:
  enum class Result { kPacket, kNeedMore, kBad };

  void feed(const char* data, size_t size) { bytes_.feed(data, size); }
  // kPacket: `out` holds the next packet. kBad: the stream is not adb (a
  // wrong magic, a payload longer than kMaxPayload); `why` says how, and the
  // connection must be dropped, as nothing after it can be trusted.
  Result next(Packet& out, std::string& why);

 private:
  ByteQueue bytes_;
};

// The service name an OPEN carries: its payload up to the first NUL.
std::string serviceName(const std::string& payload);

// A readable name of a command word, for messages ("CNXN", "0x00000000").
std::string commandName(uint32_t command);

}  // namespace vboard::adb
