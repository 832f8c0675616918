/*
 * Runs four groups of accelerator blit cases on two shared working blocks and compares each result
 * against a per-group table of reference checksums. Each case draws a pattern into the source,
 * blits it through Autotest_common, and checks a CRC of the destination bytes with check_case.
 * start_group resets testManager.case_index and check_case advances it once per case, so cases
 * must run in the same order as their table entries. auto_test_interface allocates the blocks,
 * runs the groups in order under a progress indicator, and stops after the first group that fails.
 */
#include "tqa/auto_test.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "common/progress.h"
#include "tqa/blit_call.h"
#include "tqa/formats.h"
#include "tqa/generation.h"
#include "tqa/test_manager.h"

namespace {

// Six format codes, used in this order by every format loop; the reference tables are laid out in
// the same order.
const int ANDROID_SUPPORT_FORMAT[6] = {1, 2, 5, 3, 4, 17};
const int ROTATE_MODE[5] = {TQA_ROT90, TQA_ROT180, TQA_ROT270, TQA_FLIP_H, TQA_FLIP_V};
constexpr int kFormatCount = 6;
constexpr int kRotationCount = 5;

// 36 entries: 6 source formats by 6 destination formats, row-major, so source index 1 with
// destination index 3 reads entry 1 * 6 + 3 = 9.
const uint32_t LOCAL_ANDROID_SUPPORT_FORMAT_CRCDATE_CONVERT[36] = {
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0xCA456EF6, 0xD69B8EF8, 0x35E0A54B,
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0xCA456EF6, 0xD69B8EF8, 0x35E0A54B,
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0xCC17AF09, 0x59F6923C, 0xBA8DB98F,
    0x688A9955, 0x688A9955, 0x688A9955, 0x98B6AC94, 0x4FCC86D5, 0x6EACE1A4,
    0x776302F9, 0x776302F9, 0x4D9470ED, 0x65B9E62C, 0x7DBA7980, 0x7299D631,
    0x7DACD295, 0x7DACD295, 0x99BA7AA5, 0x1824E805, 0x7564FD41, 0x819FCEFE,
};

// 30 entries: one row of 6 formats for each of the 5 modes in ROTATE_MODE order.
const uint32_t LOCAL_ANDROID_SUPPORT_FORMAT_CRCDATE_ROTATE[30] = {
    0x0F1BD453, 0x0F1BD453, 0x0F1BD453, 0x875829A1, 0x4119E074, 0x900A6DA2,
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0x98B6AC94, 0x7DBA7980, 0x964776E0,
    0x64DD1D10, 0x64DD1D10, 0x64DD1D10, 0x6F878AB9, 0x4119E074, 0xB3E610CF,
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0x98B6AC94, 0x7DBA7980, 0x819FCEFE,
    0x31698DA0, 0x31698DA0, 0x31698DA0, 0x98B6AC94, 0x7DBA7980, 0x964776E0,
};

// One alpha case per word, in this order.
const uint32_t ALPHA_BLEND_WORDS[2] = {0xFF0105, 0xFF0405};

// The formats of a format set; nullptr for a set the tests do not know.
const int* formats_of_set(int set) { return set == kAndroidFormatSet ? ANDROID_SUPPORT_FORMAT : nullptr; }

// The running auto test's progress indicator (none while a group runs on
// its own).
Progress* runningProgress = nullptr;

// Prints a line of the auto test, with the indicator out of its way.
__attribute__((format(printf, 1, 2))) void print_line(const char* format, ...) {
  // The indicator is hidden first so the printed line does not land inside it.
  if (runningProgress != nullptr) runningProgress->hide();
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

// Restarting at 0 makes the group's first check read entry 0 of its reference table.
void start_group(int verbose) {
  testManager.case_index = 0;
  testManager.verbose = verbose;
}

// Checks the first size bytes of the destination against the group's next
// reference; false on a mismatch.
bool check_case(const void* dst, int size, const uint32_t* references) {
  uint32_t crc = buffer_crc(dst, size);
  // The index advances on a mismatch too, so later cases still line up with their own entries.
  return crc == references[testManager.case_index++];
}

void format_name(int format, char* name) { get_string_by_format(name, format); }

// Draws the pattern of `pattern_format` over the bytes of a width x height
// image of `size_format`.
int draw_case_source(void* src, int width, int height, int size_format, int pattern_format) {
  // The byte count comes from size_format, while the pattern and its bytes-per-pixel come from
  // pattern_format.
  int size = get_buf_size_by_w_h_f(width, height, size_format);
  draw_src_buffer(src, size, get_bpp_from_format(pattern_format), pattern_format);
  return size;
}

}  // namespace

int format_convert_test(void* src, void* dst, int verbose, int set) {
  const int* formats = formats_of_set(set);
  if (formats == nullptr) return -1;
  start_group(verbose);
  int result = 0;
  for (int i = 0; i < kFormatCount; ++i) {
    for (int j = 0; j < kFormatCount; ++j) {
      // Sized by the source format but patterned with the destination format; for rgba8888 the
      // size is 1280 * 720 * 4 = 3686400, and that many destination bytes are checksummed.
      int size = draw_case_source(src, 1280, 720, formats[i], formats[j]);
      // One untimed blit with no blend or rotation; its return value is not checked, so the
      // verdict rests on the checksum alone.
      Autotest_common(1280, 720, 0, 0, src, dst, 1280, 720, formats[i], formats[j], 1, nullptr, 0, 0);
      bool pass = check_case(dst, size, LOCAL_ANDROID_SUPPORT_FORMAT_CRCDATE_CONVERT);
      if (!pass) result = -1;
      // Failures always print; passes print only in verbose mode.
      if (!pass || testManager.verbose) {
        char in[kFormatNameSize] = {}, out[kFormatNameSize] = {};
        format_name(formats[i], in);
        format_name(formats[j], out);
        print_line("%s-%dx%d -> %s-%dx%d test %s\n", in, 1280, 720, out, 1280, 720, pass ? "pass" : "fail");
      }
    }
  }
  return result;
}

int rotate_test(void* src, void* dst, int verbose, int set) {
  const int* formats = formats_of_set(set);
  if (formats == nullptr) return -1;
  start_group(verbose);
  int result = 0;
  for (int r = 0; r < kRotationCount; ++r) {
    int rotation = ROTATE_MODE[r];
    // Quarter turns use a 720-wide destination; flips and the half turn keep 1280. The height
    // passed stays 720 in both cases.
    int dst_width = (rotation == TQA_ROT90 || rotation == TQA_ROT270) ? 720 : 1280;
    for (int f = 0; f < kFormatCount; ++f) {
      // Source and destination share one format, so only the rotation differs between cases.
      int size = draw_case_source(src, 1280, 720, formats[f], formats[f]);
      Autotest_common(1280, 720, 0, 0, src, dst, dst_width, 720, formats[f], formats[f], 1, nullptr, 0,
                      rotation);
      bool pass = check_case(dst, size, LOCAL_ANDROID_SUPPORT_FORMAT_CRCDATE_ROTATE);
      if (!pass) result = -1;
      if (!pass || testManager.verbose) {
        char name[kFormatNameSize] = {}, turn[kRotationNameSize] = {};
        format_name(formats[f], name);
        rotate2str(static_cast<unsigned char>(rotation), turn);
        print_line("%s-%dx%d -> %s-%dx%d %s test %s\n", name, 1280, 720, name, dst_width, 720, turn,
                   pass ? "pass" : "fail");
      }
    }
  }
  return result;
}

void alpha_test_buffer_init(int* src, int* dst, int src_width, int src_height, int dst_width,
                            int dst_height) {
  static const uint32_t kSrcBands[3] = {0x4080F00F, 0x801FF82F, 0xC02B10EF};
  // The destination uses the same three words shifted by one band, so each band blends a different
  // pair.
  static const uint32_t kDstBands[3] = {0x801FF82F, 0xC02B10EF, 0x4080F00F};
  auto fill = [](int* image, int width, int height, const uint32_t* bands) {
    for (int y = 0; y < height; ++y) {
      // Rows split by height / 3. For 720 rows: rows 0–239 are band 0, 240–479 are band 1, and
      // 480–719 are band 2. For 10 rows: bands 0 and 1 get 3 rows each and band 2 gets the
      // remaining 4.
      int band = y < height / 3 ? 0 : (y < 2 * (height / 3) ? 1 : 2);
      // The row offset is computed in long.
      for (int x = 0; x < width; ++x) image[static_cast<long>(y) * width + x] = static_cast<int>(bands[band]);
    }
  };
  fill(src, src_width, src_height, kSrcBands);
  fill(dst, dst_width, dst_height, kDstBands);
}

int alpha_test(void* src, void* dst, int verbose) {
  start_group(verbose);
  int result = 0;
  // The references depend on the accelerator generation selected by testManager.version.
  const uint32_t* references = tqa_generation(testManager.version).alphaReferences;
  // Filled once; the second blend word runs on the destination left by the first case.
  alpha_test_buffer_init(static_cast<int*>(src), static_cast<int*>(dst), 1280, 720, 1280, 720);
  for (uint32_t blend : ALPHA_BLEND_WORDS) {
    Autotest_common(1280, 720, 0, 0, src, dst, 1280, 720, 1, 1, 1, nullptr, blend, 0);
    // Whole 1280x720 rgba8888 destination: 3686400 bytes.
    bool pass = check_case(dst, 1280 * 720 * 4, references);
    if (!pass) result = -1;
    if (!pass || testManager.verbose)
      print_line("%s-%dx%d -> %s-%dx%d %x test %s\n", "rgba8888", 1280, 720, "rgba8888", 1280, 720, blend,
                 pass ? "pass" : "fail");
  }
  return result;
}

int copyScale_test(void* src, void* dst, int verbose, int set) {
  const int* formats = formats_of_set(set);
  if (formats == nullptr) return -1;
  start_group(verbose);
  int result = 0;
  // An out-of-range version is reported and marks the group failed, but the cases still run.
  if (testManager.version < TQA1 || testManager.version > TQA2_Enhance) {
    print_line("tqa vesion err %d\n", testManager.version);
    result = -1;
  }
  const TqaGeneration& generation = tqa_generation(testManager.version);
  const float factor = generation.scaleFactor;
  const uint32_t* references = generation.scaleReferences;
  for (int pass_index = 0; pass_index < 2; ++pass_index) {
    int sw = generation.scaleSources[pass_index][0], sh = generation.scaleSources[pass_index][1];
    // Pass 0 scales up by the factor and pass 1 scales down, truncating toward zero. With a factor
    // of 1.5, a 1280x720 source gives 1920x1080 in pass 0; the same source in pass 1 would give
    // 853x480.
    int dw = static_cast<int>(pass_index == 0 ? sw * factor : sw / factor);
    int dh = static_cast<int>(pass_index == 0 ? sh * factor : sh / factor);
    for (int f = 0; f < kFormatCount; ++f) {
      draw_case_source(src, sw, sh, formats[f], formats[f]);
      Autotest_common(sw, sh, 0, 0, src, dst, dw, dh, formats[f], formats[f], 1, nullptr, 0, 0);
      // Unlike the other groups, the checksum covers the destination size in the destination
      // format.
      bool pass = check_case(dst, get_buf_size_by_w_h_f(dw, dh, formats[f]), references);
      if (!pass) result = -1;
      if (!pass || testManager.verbose) {
        char name[kFormatNameSize] = {};
        format_name(formats[f], name);
        print_line("%s-%dx%d -> %s-%dx%d test %s\n", name, sw, sh, name, dw, dh, pass ? "pass" : "fail");
      }
    }
  }
  return result;
}

int auto_test_interface(int verbose, int set) {
  struct Group {
    int (*run)(void* src, void* dst, int verbose, int set);
    const char* name;  // for the progress indicator
    const char* stop;
    const char* ok;
  };
  // The lambda gives alpha_test the common signature and ignores the set.
  static const Group kGroups[] = {
      {format_convert_test, "format conversion", "format conver test faile stop", "format conver ok"},
      {rotate_test, "rotation", "rotate test faile stop", "rotate test ok"},
      {[](void* s, void* d, int v, int) { return alpha_test(s, d, v); }, "alpha blending", "alpha test faile stop",
       "alpha test ok"},
      {copyScale_test, "scaling", "copy Scale test faile stop", "scale test ok"},
  };
  // Both blocks are shared by all groups, and each case overwrites their contents.
  void* src = std::calloc(1, kAutoTestBlockSize);
  void* dst = std::calloc(1, kAutoTestBlockSize);
  // free ignores a null pointer, so whichever block was allocated is released.
  if (src == nullptr || dst == nullptr) {
    std::printf("auto test: no memory for the %ld-byte blocks\n", kAutoTestBlockSize);
    std::free(src);
    std::free(dst);
    return -1;
  }
  Progress progress("-tqa test");
  // Cleared again before returning, because progress is a local object.
  runningProgress = &progress;
  int result = 0;
  // The loop ends after the first failing group.
  for (size_t g = 0; g < std::size(kGroups) && result == 0; ++g) {
    const Group& group = kGroups[g];
    progress.step("group", static_cast<int>(g) + 1, static_cast<int>(std::size(kGroups)), group.name);
    // Any nonzero group result becomes -1.
    result = group.run(src, dst, verbose, set) != 0 ? -1 : 0;
    print_line("%s\n", result == 0 ? group.ok : group.stop);
  }
  runningProgress = nullptr;
  std::free(src);
  std::free(dst);
  return result;
}
