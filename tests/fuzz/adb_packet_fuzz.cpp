// What `vboard serve` reads from an adb host: the transport's packets, the
// OPEN's shell service names and the shell protocol's v2 packets. The input
// is cut into pieces of the size its first byte gives, as TCP may cut it:
// the packets read must be the same whatever the cuts.
#include <sys/ioctl.h>

#include "board/launcher/adb_packet.h"
#include "board/launcher/adb_shell_protocol.h"
#include "fuzz_input.h"

namespace adb = vboard::adb;

namespace {

struct Read {
  std::vector<adb::Packet> packets;
  bool bad = false;
};

Read readAll(const std::string& bytes, size_t piece) {
  Read out;
  adb::PacketReader reader;
  for (size_t at = 0; at < bytes.size() && !out.bad; at += piece) {
    reader.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    adb::Packet p;
    std::string why;
    for (adb::PacketReader::Result r; (r = reader.next(p, why)) != adb::PacketReader::Result::kNeedMore;) {
      if (r == adb::PacketReader::Result::kBad) {
        FUZZ_CHECK(!why.empty());
        out.bad = true;
        break;
      }
      FUZZ_CHECK(p.payload.size() <= adb::kMaxPayload);
      out.packets.push_back(p);
    }
  }
  return out;
}

void shellPackets(const std::string& bytes) {
  adb::ShellPacketReader reader;
  reader.feed(bytes.data(), bytes.size());
  uint8_t id;
  std::string data;
  while (reader.next(id, data) == adb::ShellPacketReader::Result::kPacket) {
    FUZZ_CHECK(data.size() <= adb::kMaxShellPacket);
    winsize size;
    adb::parseWindowSize(data, size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes = input_text(data + 1, size - 1);
  const Read whole = readAll(bytes, bytes.size() + 1);
  const Read cut = readAll(bytes, data[0] % 31 + 1);
  FUZZ_CHECK(whole.bad == cut.bad && whole.packets.size() == cut.packets.size());
  for (size_t i = 0; i < whole.packets.size(); ++i) {
    const adb::Packet &a = whole.packets[i], &b = cut.packets[i];
    FUZZ_CHECK(a.command == b.command && a.arg0 == b.arg0 && a.arg1 == b.arg1 && a.payload == b.payload);
    adb::ShellRequest request;
    if (adb::parseShellService(adb::serviceName(a.payload), request))
      FUZZ_CHECK(!(request.pty && request.stderrToNull));
    shellPackets(a.payload);
  }
  return 0;
}
