#include "common/progress.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool foreground_terminal() { return isatty(STDERR_FILENO) == 1 && tcgetpgrp(STDERR_FILENO) == getpgrp(); }

}  // namespace

Progress::Progress(const char* command) : command_(command), enabled_(foreground_terminal()) {}

Progress::~Progress() { hide(); }

void Progress::step(const char* unit, int k, int n, const char* detail) {
  char text[sizeof shown_];
  std::snprintf(text, sizeof text, "%s: %s %d of %d%s%s", command_, unit, k, n, detail ? ", " : "",
                detail ? detail : "");
  show(text);
}

void Progress::seconds_left(long seconds) {
  char text[sizeof shown_];
  std::snprintf(text, sizeof text, "%s: %ld s left", command_, seconds);
  show(text);
}

// The indicator is rewritten in place by moving back over its own
// characters, so that text the command left on the same line stays.
void Progress::show(const char* text) {
  if (!enabled_ || (drawn_ > 0 && std::strcmp(text, shown_) == 0)) return;
  std::fflush(stdout);  // what the command printed comes before the indicator
  if (drawn_ > 0)
    std::fprintf(stderr, "\033[%dD%s\033[K", drawn_, text);
  else
    std::fprintf(stderr, "%s", text);
  std::snprintf(shown_, sizeof shown_, "%s", text);
  drawn_ = static_cast<int>(std::strlen(shown_));
}

void Progress::hide() {
  if (drawn_ == 0) return;
  std::fprintf(stderr, "\033[%dD\033[K", drawn_);
  drawn_ = 0;
}
