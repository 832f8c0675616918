#include "tqa/demo.h"

#include <errno.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tqa/blit_call.h"
#include "tqa/formats.h"
#include "tqa/image_files.h"
#include "tqa/test_manager.h"

namespace {

struct DemoKey {
  char name[3];
  int DemoParams::*field;
};

const DemoKey kDemoKeys[] = {
    {"sw", &DemoParams::sw}, {"sh", &DemoParams::sh}, {"sx", &DemoParams::sx}, {"sy", &DemoParams::sy},
    {"sf", &DemoParams::sf}, {"SW", &DemoParams::SW}, {"SH", &DemoParams::SH}, {"dw", &DemoParams::dw},
    {"dh", &DemoParams::dh}, {"dx", &DemoParams::dx}, {"dy", &DemoParams::dy}, {"df", &DemoParams::df},
    {"DW", &DemoParams::DW}, {"DH", &DemoParams::DH}, {"rt", &DemoParams::rt}, {"bd", &DemoParams::bd},
};

// Format codes of the demo format indexes 0 to 12.
const int kDemoFormats[] = {1, 2, 5, 3, 4, 22, 17, 11, 15, 8, 12, 9, 13};
// Rotation codes of the rotation indexes 1 to 5.
const int kDemoRotations[] = {TQA_ROT90, TQA_ROT180, TQA_ROT270, TQA_FLIP_H, TQA_FLIP_V};

// The demo runs on buffer pair 2: 3840 x 2160 pixels of 4 bytes.
constexpr int kDemoBufferIndex = 2;
constexpr int64_t kDemoBufferBytes = int64_t{3840} * 2160 * 4;
constexpr unsigned kCpuWriteUsage = 0x30;

const DemoKey* key_at(const char* text) {
  for (const DemoKey& key : kDemoKeys)
    if (text[0] == key.name[0] && text[1] == key.name[1]) return &key;
  return nullptr;
}

// One side of a demo blit: the rectangle, the whole image it lies in and
// the pixel format.
struct DemoImage {
  int x, y, width, height;
  int stride, rows;  // the whole image, as the file holds it
  int format;
};

// A side with the command's defaults filled in: a 1280 x 720 rectangle in
// an image of its own size.
DemoImage demo_image(int x, int y, int width, int height, int stride, int rows, int format_index) {
  DemoImage image = {x, y, width != 0 ? width : 1280, height != 0 ? height : 720, stride, rows,
                     demo_format(format_index)};
  if (image.stride == 0) image.stride = image.width;
  if (image.rows == 0) image.rows = image.height;
  return image;
}

// True when an image of the format fits the demo buffers; prints the refusal
// otherwise.
bool fits_buffer(const char* what, int width, int height, int format) {
  // In 64 bits: a long has 32 on the board, where 70000 x 70000 would wrap.
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (static_cast<double>(pixels) * get_bpp_from_format(format) <= static_cast<double>(kDemoBufferBytes)) return true;
  char name[kFormatNameSize] = {};
  get_string_by_format(name, format);
  std::printf("%s image %dx%d %s is larger than the 3840x2160x4-byte buffer\n", what, width, height, name);
  return false;
}

// The images must fit the buffers the files are loaded into and saved from.
bool fits_buffers(const DemoImage& src, const DemoImage& dst) {
  return fits_buffer("source", src.stride, src.rows, src.format) &&
         fits_buffer("destination", dst.stride, dst.rows, dst.format) &&
         fits_buffer("destination", dst.width, dst.height, dst.format);
}

// A blit record of one side on its buffer of the demo pair.
tqa_info demo_record(int fd, const DemoImage& image) {
  tqa_info info;
  std::memset(&info, 0, sizeof info);
  info.fd = fd;
  info.flag = 1;
  info.rect.x = image.x;
  info.rect.y = image.y;
  info.rect.width = image.width;
  info.rect.height = image.height;
  info.rect.width_stride = image.stride;
  info.rect.height_stride = image.rows;
  info.rect.format = image.format;
  return info;
}

// Locks a buffer of the pair, loads an input file into it and unlocks it.
int load_input(const android::sp<android::GraphicBuffer>& buffer, const char* which, const DemoImage& image,
               int index) {
  void* pixels = nullptr;
  int status = buffer->lock(kCpuWriteUsage, &pixels);
  if (status != 0) {
    std::printf("lock %s error : %s\n", which, std::strerror(errno));
    return status;
  }
  get_buf_from_file(pixels, image.format, image.stride, image.rows, index);
  status = buffer->unlock();
  if (status != 0) std::printf("unlock %s error : %s\n", which, std::strerror(errno));
  return status;
}

// Saves the destination rectangle's bytes from the start of its buffer.
int save_output(const android::sp<android::GraphicBuffer>& buffer, const DemoImage& dst) {
  void* pixels = nullptr;
  int status = buffer->lock(kCpuWriteUsage, &pixels);
  if (status != 0) {
    std::printf("lock buffer_dst error : %s\n", std::strerror(errno));
    return status;
  }
  output_buf_data_to_file(pixels, dst.format, dst.width, dst.height, 0);
  return buffer->unlock();
}

// Blits and prints the time it took.
int timed_blit(tqa_info src, tqa_info dst, const DemoImage& src_image, const DemoImage& dst_image) {
  char src_name[kFormatNameSize] = {}, dst_name[kFormatNameSize] = {};
  get_string_by_format(src_name, src_image.format);
  get_string_by_format(dst_name, dst_image.format);
  float ms = 0.0f;
  int status = call_tqa(1, &ms, src, dst);
  if (status != 0) return status;
  std::printf("src:%dx%d %s dst:%dx%d %s cost time%.2f\n", src_image.width, src_image.height, src_name,
              dst_image.width, dst_image.height, dst_name, static_cast<double>(ms));
  return 0;
}

}  // namespace

bool parse_demo(const char* text, DemoParams* params) {
  *params = DemoParams{};
  size_t length = std::strlen(text);
  for (size_t at = 0; at < length;) {
    const DemoKey* key = length - at >= 2 ? key_at(text + at) : nullptr;
    if (key == nullptr) {
      ++at;
      continue;
    }
    at += 2;
    size_t digits = std::strspn(text + at, "0123456789");
    if (digits > static_cast<size_t>(kDemoMaxDigits)) {
      std::printf("demo value of %s has more than %d digits: %.*s\n", key->name, kDemoMaxDigits,
                  static_cast<int>(digits), text + at);
      return false;
    }
    int value = 0;
    for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
    params->*(key->field) = value;
    at += digits;
  }
  return true;
}

int demo_format(int index) {
  return index >= 0 && index < static_cast<int>(sizeof kDemoFormats / sizeof *kDemoFormats) ? kDemoFormats[index]
                                                                                             : kDemoFormats[0];
}

int demo_rotation(int index) {
  return index >= 1 && index <= static_cast<int>(sizeof kDemoRotations / sizeof *kDemoRotations)
             ? kDemoRotations[index - 1]
             : 0;
}

unsigned int demo_blend(int index) {
  static const unsigned int kBlendWords[] = {0, 0xFF0105, 0xFF0405};
  return index >= 0 && index <= 2 ? kBlendWords[index] : static_cast<unsigned int>(index);
}

int arg_read(const char* text) {
  DemoParams p;
  if (!parse_demo(text, &p)) return 0;
  cmd_tqa_blit(p.sw, p.sh, p.sx, p.sy, p.sf, p.dw, p.dh, p.dx, p.dy, p.df, p.bd, p.rt, p.SW, p.SH, p.DW, p.DH);
  return 0;
}

int cmd_tqa_blit(int sw, int sh, int sx, int sy, int sf, int dw, int dh, int dx, int dy, int df, int bd, int rt,
                 int SW, int SH, int DW, int DH) {
  const DemoImage src_image = demo_image(sx, sy, sw, sh, SW, SH, sf);
  const DemoImage dst_image = demo_image(dx, dy, dw, dh, DW, DH, df);
  int rotation = demo_rotation(rt);
  unsigned int blend = demo_blend(bd);
  if (!fits_buffers(src_image, dst_image)) return -22;

  const android::sp<android::GraphicBuffer>& src_buffer = testManager.buffer_src[kDemoBufferIndex];
  const android::sp<android::GraphicBuffer>& dst_buffer = testManager.buffer_dst[kDemoBufferIndex];
  int status = load_input(src_buffer, "buffer_src", src_image, 0);
  // Blending reads the destination too: it comes from the second file.
  if (status == 0 && blend != 0) status = load_input(dst_buffer, "buffer_dst", dst_image, 1);
  if (status != 0) return status;

  tqa_info src = demo_record(testManager.src_fd[kDemoBufferIndex], src_image);
  tqa_info dst = demo_record(testManager.dst_fd[kDemoBufferIndex], dst_image);
  src.blend = blend;
  src.rotation = static_cast<uint32_t>(rotation);
  status = timed_blit(src, dst, src_image, dst_image);
  if (status != 0) return status;
  return save_output(dst_buffer, dst_image);
}
