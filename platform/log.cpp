// Host stand-in for the platform log: inside a board the lines go into the
// board's log buffer (what its logcat prints), elsewhere to standard error.
#include <android/log.h>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "board_store.h"

namespace {

char priority_letter(int prio) {
  static const char kLetters[] = "??VDIWEFS";
  // Priorities outside the table's range print as '?'.
  return (prio >= 0 && prio < static_cast<int>(sizeof kLetters - 1)) ? kLetters[prio] : '?';
}

std::string format_message(const char* fmt, va_list args) {
  va_list copy;
  // vsnprintf consumes the va_list it is given, so measuring uses a copy and args stays usable for
  // the real write.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A format error yields an empty message.
  if (length < 0) return std::string();
  // One extra byte for the terminator vsnprintf writes; resize then drops it.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), fmt, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = format_message(fmt, args);
  va_end(args);
  while (!message.empty() && message.back() == '\n') message.pop_back();

  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%m-%d %H:%M:%S", &local);

  // The log file is opened in append mode for each line and closed right after; outside a board,
  // or when it can't be opened, the line goes to stderr.
  FILE* out = board_store::present() ? std::fopen(board_store::kLogFile, "a") : nullptr;
  FILE* target = out != nullptr ? out : stderr;
  // Columns: time with milliseconds, process id, thread id, priority letter, tag padded to 8,
  // message.
  int written = std::fprintf(target, "%s.%03ld %5d %5ld %c %-8s: %s\n", stamp,
                             static_cast<long>(now.tv_usec / 1000), static_cast<int>(getpid()),
                             static_cast<long>(syscall(SYS_gettid)), priority_letter(prio),
                             tag != nullptr ? tag : "", message.c_str());
  if (out != nullptr) std::fclose(out);
  // fprintf's count of characters written, negative if the write failed.
  return written;
}
