#include "gpu/perf_verdict.h"

#include <cstdio>
#include <cstring>

namespace {

struct ChipReference {
  const char* match;
  int ms;
};

static const ChipReference kReferences[] = {
    {"4810", 9600},     {"4820", 14000},   {"4840", 51200},
    {"4850", 19200},    {"vn4860c", 51200}, {"vn4830", 22000},
};

constexpr float kReferencePixels = 1920.0f * 1080.0f;

}  // namespace

int perf_reference_ms(const char* platform) {
  for (const ChipReference& row : kReferences) {
    if (std::strstr(platform, row.match) != nullptr) return row.ms;
  }
  return 0;
}

int perf_allowed_ms(const char* platform, int width, int height) {
  float scale = static_cast<float>(width * height) / kReferencePixels;
  if (scale < 1.0f) scale = 1.0f;
  return static_cast<int>(perf_reference_ms(platform) * scale * 1.1);
}

void print_perf_verdict(const char* platform, int useMs, int width, int height) {
  int allowed = perf_allowed_ms(platform, width, height);
  const char* verdict = useMs <= allowed ? "OK" : "not OK";
  std::printf("The GPU performance is %s ,use time =%d ms, refs time =%d ms,[%dx%d]\n", verdict,
              useMs, allowed, width, height);
}
