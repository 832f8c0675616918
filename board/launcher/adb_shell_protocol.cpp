#include "adb_shell_protocol.h"

#include <sys/ioctl.h>

#include <algorithm>

#include <cstdio>

namespace vboard::adb {

bool parseShellService(const std::string& service, ShellRequest& out) {
  out = ShellRequest();
  if (service.compare(0, 5, "exec:") == 0) {
    out.stderrToNull = true;
    out.command = service.substr(5);
    return true;
  }
  if (service.compare(0, 5, "shell") != 0) return false;
  const size_t colon = service.find(':');
  if (colon == std::string::npos || (colon != 5 && service[5] != ',')) return false;
  out.command = service.substr(colon + 1);
  bool raw = false;
  size_t at = 5;
  while (at < colon) {
    const size_t end = std::min(service.find(',', at + 1), colon);
    const std::string arg = service.substr(at + 1, end - at - 1);
    if (arg == "v2") out.v2 = true;
    if (arg == "raw") raw = true;
    if (arg == "pty") out.pty = true;
    if (arg.compare(0, 5, "TERM=") == 0) out.term = arg.substr(5);
    at = end;
  }
  if (!raw && !out.pty) out.pty = out.command.empty();
  if (raw) out.pty = false;
  return true;
}

std::string shellPacket(uint8_t id, const char* data, size_t size) {
  std::string out(5, '\0');
  out[0] = static_cast<char>(id);
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<char>(static_cast<uint32_t>(size) >> (8 * i));
  out.append(data, size);
  return out;
}

ShellPacketReader::Result ShellPacketReader::next(uint8_t& id, std::string& data) {
  const size_t available = buffer_.size() - start_;
  if (available < 5) {
    buffer_.erase(0, start_);
    start_ = 0;
    return Result::kNeedMore;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer_.data() + start_);
  const uint32_t length = p[1] | p[2] << 8 | p[3] << 16 | static_cast<uint32_t>(p[4]) << 24;
  if (length > kMaxShellPacket) return Result::kBad;
  if (available - 5 < length) return Result::kNeedMore;
  id = p[0];
  data.assign(buffer_, start_ + 5, length);
  start_ += 5 + length;
  return Result::kPacket;
}

bool parseWindowSize(const std::string& text, winsize& out) {
  unsigned rows, cols, x, y;
  char end;
  if (std::sscanf(text.c_str(), "%ux%u,%ux%u%c", &rows, &cols, &x, &y, &end) != 4) return false;
  if (rows > 0xffff || cols > 0xffff || x > 0xffff || y > 0xffff) return false;
  out.ws_row = static_cast<unsigned short>(rows);
  out.ws_col = static_cast<unsigned short>(cols);
  out.ws_xpixel = static_cast<unsigned short>(x);
  out.ws_ypixel = static_cast<unsigned short>(y);
  return true;
}

}  // namespace vboard::adb
