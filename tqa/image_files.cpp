/*
 * Reads and writes the demo's raw images. Each file is named from direction, index, size and
 * printed format name under the tqa work directory. The byte count always comes from
 * get_buf_size_by_w_h_f, so the caller's buffer must hold at least that many bytes.
 */
#include "tqa/image_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/fixed_format.h"
#include "common/work_dirs.h"
#include "tqa/formats.h"

namespace {

// Formats the file's path; false when it does not fit (already reported).
bool image_path(char* path, const char* direction, int format, int width, int height, int index) {
  // Zero-filled so that an unsupported format, which leaves name unchanged, prints as an empty
  // name.
  char name[kFormatNameSize] = {};
  get_string_by_format(name, format);
  return fixed_format(path, kImagePathSize, "path", "%s/%s%dw%d-h%d-%s.bin", zy_m_path_tqa, direction,
                      index, width, height, name);
}

}  // namespace

int get_buf_from_file(void* buffer, int format, int width, int height, int index) {
  char path[kImagePathSize];
  if (!image_path(path, "in", format, width, height, index)) return -22;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "Could not open %s\n", path);
    return -22;
  }
  // A short file fills only what it holds.
  (void)std::fread(buffer, 1, get_buf_size_by_w_h_f(width, height, format), file);
  std::fclose(file);
  return 0;
}

int output_buf_data_to_file(void* buffer, int format, int width, int height, int index) {
  char path[kImagePathSize];
  // Every path returns 0; a path that does not fit returns before any file is opened.
  if (!image_path(path, "out", format, width, height, index)) return 0;
  FILE* file = std::fopen(path, "wb+");
  if (file == nullptr) {
    std::fprintf(stderr, "Could not open %s\n", path);
    return 0;
  }
  std::fprintf(stderr, "open %s and write ok\n", path);
  // Uses the same size rule as get_buf_from_file, so a complete image written here reads back in
  // full.
  const size_t size = static_cast<size_t>(get_buf_size_by_w_h_f(width, height, format));
  const bool written = std::fwrite(buffer, 1, size, file) == size;
  // A write the file refused (a full /data) leaves no half-written image.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "Could not write %s (%s), removed\n", path, std::strerror(errno));
    std::remove(path);
  }
  return 0;
}
