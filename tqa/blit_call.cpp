/*
 * Builds whole-image blit records and runs them through testManager.tqa's VnTqaBlit, optionally
 * repeating and timing the calls. Autotest_common wraps both steps for the tests, and rotate2str
 * maps rotation codes to printable names.
 */
#include "tqa/blit_call.h"

#include <errno.h>
#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "tqa/test_manager.h"

namespace {

struct RotationName {
  int code;
  const char* name;
};

// rotate2str scans this table in full.
const RotationName kRotationNames[] = {
    {TQA_FLIP_H, "FLIP_H"}, {TQA_FLIP_V, "FLIP_V"}, {TQA_ROT180, "ROT180"},
    {TQA_ROT90, "ROT90"},   {TQA_ROT270, "ROT270"},
};

}  // namespace

tqa_info image_record(int fd, void* address, int width, int height, int format) {
  tqa_info info;
  // Zeroing leaves the rectangle offsets, blend and rotation at 0 unless the caller sets them.
  std::memset(&info, 0, sizeof info);
  info.fd = fd;
  tqa_set_address(&info, address);
  info.rect.width = width;
  info.rect.height = height;
  // The stride equals the image size, so rows carry no padding.
  info.rect.width_stride = width;
  info.rect.height_stride = height;
  info.rect.format = format;
  info.flag = 1;
  return info;
}

int call_tqa(int count, float* ms, tqa_info src, tqa_info dst) {
  if (count == 0) {
    if (ms != nullptr) *ms = -1.0f;
    return 0;
  }
  float fastest = 0.0f;
  for (int run = 0; run < count; ++run) {
    struct timeval start, end;
    gettimeofday(&start, nullptr);
    int status = testManager.tqa->VnTqaBlit(&src, &dst, nullptr);
    gettimeofday(&end, nullptr);
    if (status != 0) {
      std::printf("tqaBlit error : %s\n", std::strerror(errno));
      return status;
    }
    // Seconds and microseconds are combined into milliseconds. For a start at 1 s 999500 µs and an
    // end at 2 s 1000 µs: 1000 + (−998500 / 1000) = 1.5 ms.
    float time = static_cast<float>((end.tv_sec - start.tv_sec) * 1000) +
                 static_cast<float>((end.tv_usec - start.tv_usec) / 1000.0);
    // The first run sets the minimum; each later run can only lower it.
    if (run == 0 || time < fastest) fastest = time;
  }
  if (ms != nullptr) *ms = fastest;
  return 0;
}

int Autotest_common(int src_width, int src_height, int src_fd, int dst_fd, void* src_address,
                    void* dst_address, int dst_width, int dst_height, int src_format, int dst_format,
                    int count, float* ms, unsigned int blend, int rotation) {
  tqa_info src = image_record(src_fd, src_address, src_width, src_height, src_format);
  tqa_info dst = image_record(dst_fd, dst_address, dst_width, dst_height, dst_format);
  src.blend = blend;
  src.rotation = static_cast<uint32_t>(rotation);
  // Any blit status other than 0 becomes -1.
  return call_tqa(count, ms, src, dst) == 0 ? 0 : -1;
}

int rotate2str(unsigned char rotation, char* name) {
  for (const RotationName& entry : kRotationNames)
    if (entry.code == rotation) std::snprintf(name, kRotationNameSize, "%s", entry.name);
  return 0;
}
