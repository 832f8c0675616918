/*
 * Maps pixel-format codes to a printed name, a bytes-per-pixel value and a test-pattern kind, all
 * looked up by a linear search of one table. Buffer sizes are derived from width, height and
 * bytes-per-pixel. draw_src_buffer zeroes a buffer and then fills it with the pattern for the
 * format. Unknown codes, and entries with no name or no bytes-per-pixel, log an error and fall
 * back to 0 or to the grey pattern.
 */
#include "tqa/formats.h"

#include <android/log.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

enum class Pattern { Word32, Rgb24, Word16, Yuv, Grey };

struct FormatEntry {
  int code;
  const char* name;  // nullptr: no printed name
  float bpp;         // 0: no bytes-per-pixel entry
  Pattern pattern;
};

// Lookup returns the first entry whose code matches.
const FormatEntry kFormats[] = {
    {1, "rgba8888", 4.0f, Pattern::Word32}, {2, "rgbx8888", 4.0f, Pattern::Word32},
    {3, "rgb888", 3.0f, Pattern::Rgb24},    {4, "rgb565", 2.0f, Pattern::Word16},
    {5, "bgra8888", 4.0f, Pattern::Word32}, {6, "RGBA4444", 2.0f, Pattern::Grey},
    {7, "BGR888", 3.0f, Pattern::Grey},     {8, "nv16", 2.0f, Pattern::Yuv},
    {9, "yv16", 0.0f, Pattern::Yuv},        {10, nullptr, 2.0f, Pattern::Grey},
    {11, "yv12", 1.5f, Pattern::Yuv},       {12, "nv61", 2.0f, Pattern::Yuv},
    {13, "yv61", 2.0f, Pattern::Yuv},       {14, nullptr, 0.0f, Pattern::Grey},
    {15, "yv21", 1.5f, Pattern::Yuv},       {16, nullptr, 0.0f, Pattern::Grey},
    {17, "nv21", 1.5f, Pattern::Yuv},       {18, nullptr, 0.0f, Pattern::Grey},
    {19, nullptr, 0.0f, Pattern::Grey},     {20, nullptr, 0.0f, Pattern::Grey},
    {21, "nv12", 1.5f, Pattern::Grey},      {22, "nv12", 1.5f, Pattern::Yuv},
    {23, "nv12_10", 1.875f, Pattern::Grey},
};

const FormatEntry* find_format(int format) {
  for (const FormatEntry& entry : kFormats)
    if (entry.code == format) return &entry;
  return nullptr;
}

// Little-endian words repeated over whole words only.
void fill_words(uint8_t* out, int size, const uint8_t* word, int word_size) {
  // A trailing partial word stays at the zero written by draw_src_buffer.
  for (int i = 0; i + word_size <= size; i += word_size) std::memcpy(out + i, word, word_size);
}

// Three bands: 128 below end128, then 64 below end64, then 32.
void fill_bands(uint8_t* out, int size, int end128, int end64) {
  // The clamp keeps the 64 band's length from going negative.
  if (end64 < end128) end64 = end128;  // tiny sizes: no 64 band
  std::memset(out, 128, end128);
  std::memset(out + end128, 64, end64 - end128);
  std::memset(out + end64, 32, size - end64);
}

}  // namespace

float get_bpp_from_format(int format) {
  const FormatEntry* entry = find_format(format);
  if (entry == nullptr || entry->bpp == 0.0f) {
    __android_log_print(ANDROID_LOG_ERROR, nullptr, "Is unsupport format now,please fix");
    return 0.0f;
  }
  return entry->bpp;
}

int get_buf_size_by_w_h_f(int width, int height, int format) {
  // The product wraps as the board's 32-bit arithmetic does.
  int pixels = static_cast<int>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
  // For 1280x720 nv21: 921600 * 1.5 = 1382400 bytes. A format whose bytes-per-pixel lookup returns
  // 0 gives a size of 0.
  return static_cast<int>(static_cast<float>(pixels) * get_bpp_from_format(format));
}

int get_string_by_format(char* name, int format) {
  // A null name gives -22. An unknown or unnamed format still returns 0 and leaves name unchanged.
  if (name == nullptr) return -22;
  const FormatEntry* entry = find_format(format);
  if (entry == nullptr || entry->name == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, nullptr, "Is unsupport format now,please fix\n");
    std::printf("Is unsupport format now,please fix\n");
    return 0;
  }
  std::snprintf(name, kFormatNameSize, "%s", entry->name);
  return 0;
}

int draw_src_buffer(void* buffer, int size, float bpp, int format) {
  static const uint8_t kWord32[] = {0x00, 0xFF, 0x00, 0xFF};
  static const uint8_t kWord16[] = {0x00, 0xFF};
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // A non-positive size writes nothing.
  if (size <= 0) return 0;
  std::memset(out, 0, size);
  const FormatEntry* entry = find_format(format);
  // A code missing from the table gets the grey fill.
  switch (entry != nullptr ? entry->pattern : Pattern::Grey) {
    case Pattern::Word32:
      fill_words(out, size, kWord32, 4);
      break;
    case Pattern::Rgb24:
      // The first byte of each 3-byte pixel is set to 255; the other two stay 0.
      for (int i = 0; i < size; i += 3) out[i] = 255;
      break;
    case Pattern::Word16:
      fill_words(out, size, kWord16, 2);
      break;
    case Pattern::Yuv:
      // For 1.5 bytes per pixel and a size of 1382400: bytes up to 921600 are 128, up to 1152000
      // are 64, and the rest are 32. For 2 bytes per pixel and 1843200: 128 up to 921600, 64 up to
      // 1382400, then 32.
      if (bpp != 2.0f)
        fill_bands(out, size, (size / 3) * 2, (size / 6) * 5);
      else
        fill_bands(out, size, size / 2, (size / 4) * 3);
      break;
    case Pattern::Grey:
      std::memset(out, 128, size);
      break;
  }
  return 0;
}
