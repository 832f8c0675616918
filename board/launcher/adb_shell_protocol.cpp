/*
 * Parses a host's shell service name into a ShellRequest, and frames and unframes v2 shell
 * packets. A v2 packet is an id byte, a 4-byte length written by appendWord, then the data.
 * ShellPacketReader buffers incoming bytes in a ByteQueue and yields a packet only once all of its
 * bytes have arrived. parseWindowSize reads the text of a window-size packet into a winsize.
 */
#include "adb_shell_protocol.h"

#include <sys/ioctl.h>

#include <algorithm>

#include <cstdio>

namespace vboard::adb {

bool parseShellService(const std::string& service, ShellRequest& out) {
  out = ShellRequest();
  // With "exec:" no options are read; the whole remainder is the command, even when it is empty.
  if (service.compare(0, 5, "exec:") == 0) {
    out.stderrToNull = true;
    out.command = service.substr(5);
    return true;
  }
  if (service.compare(0, 5, "shell") != 0) return false;
  const size_t colon = service.find(':');
  // The character after "shell" must be the first colon or a comma, so "shell:" and "shell,v2:"
  // pass and "shellx:" does not.
  if (colon == std::string::npos || (colon != 5 && service[5] != ',')) return false;
  out.command = service.substr(colon + 1);
  bool raw = false;
  size_t at = 5;
  while (at < colon) {
    // Each option runs from just after a comma up to the next comma or the colon;
    // "shell,v2,raw:ls" yields "v2", then "raw". Unknown options are ignored.
    const size_t end = std::min(service.find(',', at + 1), colon);
    const std::string arg = service.substr(at + 1, end - at - 1);
    if (arg == "v2") out.v2 = true;
    if (arg == "raw") raw = true;
    if (arg == "pty") out.pty = true;
    if (arg.compare(0, 5, "TERM=") == 0) out.term = arg.substr(5);
    at = end;
  }
  // "shell:" gets a pty and "shell:ls" does not; when both raw and pty are named, raw wins.
  if (!raw && !out.pty) out.pty = out.command.empty();
  if (raw) out.pty = false;
  return true;
}

std::string shellPacket(uint8_t id, const char* data, size_t size) {
  std::string out(1, static_cast<char>(id));
  appendWord(out, static_cast<uint32_t>(size));
  out.append(data, size);
  return out;
}

ShellPacketReader::Result ShellPacketReader::next(uint8_t& id, std::string& data) {
  if (bytes_.size() < 5) return Result::kNeedMore;
  const uint32_t length = wordAt(bytes_.data() + 1);
  // The length is checked before waiting for the body, so an oversized length fails at once rather
  // than being buffered.
  if (length > kMaxShellPacket) return Result::kBad;
  if (bytes_.size() - 5 < length) return Result::kNeedMore;
  id = static_cast<uint8_t>(bytes_.data()[0]);
  data.assign(bytes_.data() + 5, length);
  // Bytes are consumed only for a complete packet, so a partial one stays queued for the next
  // feed.
  bytes_.take(5 + length);
  return Result::kPacket;
}

bool parseWindowSize(const std::string& text, winsize& out) {
  unsigned rows, cols, x, y;
  char end;
  // %c converts only when text follows the fourth number, so exactly 4 conversions means nothing
  // trails: "24x80,0x0" gives 4, and "24x80,0x0z" gives 5 and is refused.
  if (std::sscanf(text.c_str(), "%ux%u,%ux%u%c", &rows, &cols, &x, &y, &end) != 4) return false;
  if (rows > 0xffff || cols > 0xffff || x > 0xffff || y > 0xffff) return false;
  out.ws_row = static_cast<unsigned short>(rows);
  out.ws_col = static_cast<unsigned short>(cols);
  out.ws_xpixel = static_cast<unsigned short>(x);
  out.ws_ypixel = static_cast<unsigned short>(y);
  return true;
}

}  // namespace vboard::adb
