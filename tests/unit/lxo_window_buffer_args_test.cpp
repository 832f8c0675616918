// The window (-w), buffer (-f) and chip (-c) arguments of the display test.
#include <gtest/gtest.h>

#include <drm_fourcc.h>

#include <cstdlib>
#include <string>

#include "lxo/presets.h"
#include "lxo/window_buffer_args.h"

namespace {

// Window 1 on CRTC 64, with source 0,0,1920,1080 and destination 0,0,1280,720. With no suffix the
// format is XR24 and zpos is 0.
const std::string kWin = "1@64:0,0,1920,1080:0,0,1280,720";

TEST(LxoWindowBufferArgs, Windows) {
  struct Case {
    std::string text;
    int result;
    uint32_t zpos;
    const char* format;
    const char* err;
  };
  // The zpos after # acts as a number truncated and clamped to the uint32 range (2.9 gives 2, -3
  // gives 0, 1e12 gives UINT32_MAX), with trailing text ignored. A format after @ must be exactly
  // four characters: a wrong length fails with -22 and no message, while an unknown four-character
  // code is reported.
  const Case kCases[] = {
      {kWin, 0, 0, "XR24", ""},
      {kWin + "#2", 0, 2, "XR24", ""},
      {kWin + "#2.9", 0, 2, "XR24", ""},
      {kWin + "#-3", 0, 0, "XR24", ""},
      {kWin + "#1e12", 0, UINT32_MAX, "XR24", ""},
      {kWin + "#3@NV12", 0, 3, "NV12", ""},
      {kWin + "@AB24", 0, 0, "AB24", ""},
      {kWin + "#2junk", 0, 2, "XR24", ""},
      {kWin + "@NV1", -22, 0, nullptr, ""},
      {kWin + "@NV123", -22, 0, nullptr, ""},
      {kWin + "@ABCD", -22, 0, nullptr, "unknown format ABCD\n"},
      {"1@64:0,0,1920;1080:0,0,1280,720", -22, 0, nullptr, ""},
      {"1@64:0,0,1920,1080:0,0,1280", -22, 0, nullptr, ""},
      {"1-64:0,0,1920,1080:0,0,1280,720", -22, 0, nullptr, ""},
      // The source goes in 16.16 fixed point in 32 bits: 65535 pixels at most.
      {"1@64:65535,0,65535,1:0,0,1280,720", 0, 0, "XR24", ""},
      {"1@64:0,0,65536,64:0,0,64,64", -22, 0, nullptr,
       "source 0,0,65536,64: a plane's source is at most 65535 pixels each way\n"},
      {"1@64:0,70000,64,64:0,0,64,64", -22, 0, nullptr,
       "source 0,70000,64,64: a plane's source is at most 65535 pixels each way\n"},
  };
  // The window is zeroed and stderr captured anew for each case, so no field or message carries
  // over.
  for (const Case& c : kCases) {
    win_cfg window = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse_win(&window, c.text.c_str()), c.result) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.text;
    if (c.result != 0) continue;
    EXPECT_EQ(window.zpos, c.zpos) << c.text;
    EXPECT_STREQ(window.format_str, c.format) << c.text;
    // Any successful parse leaves a nonzero fourcc.
    EXPECT_NE(window.fourcc, 0u) << c.text;
  }
  win_cfg window = {};
  // The last field saturates to UINT32_MAX, as read_u32 does on overflow.
  ASSERT_EQ(parse_win(&window, "3@83:1,2,3,4:5,6,7,99999999999"), 0);
  // The ten fields in order: window id, CRTC, source x, y, w, h, then destination x, y, w, h.
  const uint32_t fields[] = {window.win_id, window.crtc_id, window.src_x, window.src_y, window.src_w,
                             window.src_h,  window.dst_x,   window.dst_y, window.dst_w, window.dst_h};
  const uint32_t expected[] = {3, 83, 1, 2, 3, 4, 5, 6, 7, UINT32_MAX};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fields[i], expected[i]) << i;
  // The default XR24 maps to DRM_FORMAT_XRGB8888.
  EXPECT_EQ(window.fourcc, DRM_FORMAT_XRGB8888);
}

// Numbers read as strtoul reads them on the board's 32-bit ABI, also where
// unsigned long has 64 bits; where it has 32 (armhf) strtoul itself agrees.
TEST(LxoWindowBufferArgs, NumbersAsOnThe32BitAbi) {
  struct Case {
    const char* text;
    uint32_t value;
    size_t read;  // characters taken
  };
  // Overflow saturates to UINT32_MAX. A leading minus negates modulo 2^32 (-5 gives 4294967291,
  // -4294967295 gives 1) unless the magnitude itself overflows. Spaces and + may come before the
  // digits. With no digit the value is 0 and end stays at the start of the text.
  const Case kCases[] = {
      {"1920x", 1920, 4},          {"0", 0, 1},
      {" +7,", 7, 3},              {"4294967295", UINT32_MAX, 10},
      {"4294967296", UINT32_MAX, 10}, {"99999999999999999999999", UINT32_MAX, 23},
      {"-5", 4294967291u, 2},      {"-4294967295", 1, 11},
      {"-4294967296", UINT32_MAX, 11}, {"-0", 0, 2},
      {"-", 0, 0},                 {"x1", 0, 0},
      {" - 5", 0, 0},              {"\xff" "9", 0, 0},
  };
  for (const Case& c : kCases) {
    char* end = nullptr;
    EXPECT_EQ(read_u32(c.text, &end), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.read) << c.text;
    // Only where unsigned long has 32 bits is strtoul compared directly, end pointer included.
    if (sizeof(unsigned long) == 4) {
      char* strtoul_end = nullptr;
      EXPECT_EQ(static_cast<unsigned long>(c.value), std::strtoul(c.text, &strtoul_end, 10)) << c.text;
      EXPECT_EQ(strtoul_end, end) << c.text;
    }
  }
}

TEST(LxoWindowBufferArgs, Buffers) {
  struct Case {
    std::string text;
    int result;
    uint32_t width, height, fourcc;
    std::string path, err;
  };
  // longest, with its first character replaced by '/', makes a 255-character path, the most
  // accepted; too_long is one character more.
  const std::string longest(255, 'p'), too_long(256, 'p');
  // The form is WxH, then @ and a four-character code, then # and a path that is echoed to stderr.
  // Text after the code stops the parse before the path, so the YU12junk case succeeds with no
  // path and no message. Lowercase or short codes are reported as unknown.
  const Case kCases[] = {
      {"1920x1080", 0, 1920, 1080, DRM_FORMAT_XRGB8888, "", ""},
      {"1920x1080@NV12#/sdcard/a.yuv", 0, 1920, 1080, DRM_FORMAT_NV12, "/sdcard/a.yuv", "file path = /sdcard/a.yuv \n"},
      {"64x32#/a", 0, 64, 32, DRM_FORMAT_XRGB8888, "/a", "file path = /a \n"},
      {"64x32@YU12junk#/a", 0, 64, 32, DRM_FORMAT_YUV420, "", ""},
      {"64x32#/" + longest.substr(1), 0, 64, 32, DRM_FORMAT_XRGB8888, "/" + longest.substr(1),
       "file path = /" + longest.substr(1) + " \n"},
      {"64x32#/" + too_long.substr(1), -22, 0, 0, 0, "", "file path too long: 256 characters, at most 255\n"},
      {"1920*1080", -22, 0, 0, 0, "", ""},
      {"1920x1080@nv12", -22, 0, 0, 0, "", "unknown format nv12\n"},
      {"1920x1080@NV", -22, 0, 0, 0, "", "unknown format NV\n"},
  };
  for (const Case& c : kCases) {
    file_cfg buffer = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse_file(&buffer, c.text.c_str()), c.result) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.text;
    if (c.result != 0) continue;
    EXPECT_EQ(buffer.width, c.width) << c.text;
    EXPECT_EQ(buffer.height, c.height) << c.text;
    EXPECT_EQ(buffer.fourcc, c.fourcc) << c.text;
    EXPECT_EQ(std::string(buffer.path), c.path) << c.text;
  }
}

TEST(LxoWindowBufferArgs, LaterBufferReplacesTheEarlierOne) {
  file_cfg buffer = {};
  testing::internal::CaptureStderr();
  ASSERT_EQ(parse_file(&buffer, "64x32@NV12#/a.yuv"), 0);
  // A second parse starts from defaults: the earlier path and NV12 format are not kept.
  ASSERT_EQ(parse_file(&buffer, "32x16"), 0);
  // Discards the path echo of the first parse.
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(buffer.path, "");
  EXPECT_STREQ(buffer.format_str, "XR24");
}

// Expected values for each slot: the window's id and source size, then its buffer's size and
// format.
struct SceneWindow {
  uint32_t win_id, src_w, src_h, width, height;
  const char* format;
};

TEST(LxoWindowBufferArgs, ChipScenes) {
  struct Case {
    const char* text;
    uint32_t level;
    int count;
    SceneWindow windows[4];
  };
  // Slot 0 is window 0 with a 4096x2160 NV12 buffer and source; the other slots are AR24 windows
  // of size zero.
  static const SceneWindow kCommon[4] = {
      {0, 4096, 2160, 4096, 2160, "NV12"}, {1, 0, 0, 0, 0, "AR24"}, {2, 0, 0, 0, 0, "AR24"}, {3, 0, 0, 0, 0, "AR24"}};
  // The chip name is the first six characters, so vn48100 reads as vn4810. A level after #
  // replaces the chip's default (1 for vn4810, 32 for vn4820) except when it is 0, which keeps the
  // default. vn4850 matches vn4810, and vn4840 and vn4830 place their windows in other slots.
  static const Case kCases[] = {
      {"vn4810", 1, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4810#8", 8, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4810#0", 1, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn48100", 1, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4850", 1, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4820#2", 2, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4820", 32, 2, {kCommon[0], kCommon[1], kCommon[2], kCommon[3]}},
      {"vn4900", 4, 2, {kCommon[0], {1, 1920, 1080, 1920, 1080, "AR24"}, kCommon[2], kCommon[3]}},
      {"vn4840",
       4,
       3,
       {kCommon[0], {1, 1920, 1080, 1920, 1080, "AR24"}, {3, 1920, 1080, 1920, 1080, "AR24"}, kCommon[3]}},
      {"vn4830",
       32,
       3,
       {{1, 1920, 1080, 1920, 1080, "AR24"}, {3, 0, 0, 0, 0, "AR24"}, {0, 0, 0, 0, 0, "AR24"}, kCommon[3]}},
  };
  // Window formats stay NV12, AR24, AR24, AR24 by slot for every chip, even for vn4830, whose slot
  // 0 buffer is AR24.
  const char* const window_formats[4] = {"NV12", "AR24", "AR24", "AR24"};
  for (const Case& c : kCases) {
    chip_scene scene;
    testing::internal::CaptureStdout();
    ASSERT_EQ(chip_scene_of(c.text, &scene), 0) << c.text;
    // Each known chip prints a line with its six-character name to stdout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Chip name = " + std::string(c.text).substr(0, 6) + " \n");
    EXPECT_EQ(scene.level, c.level) << c.text;
    EXPECT_EQ(scene.count, c.count) << c.text;
    for (int i = 0; i < 4; ++i) {
      const win_cfg& w = scene.windows[i];
      const file_cfg& b = scene.buffers[i];
      EXPECT_EQ(w.win_id, c.windows[i].win_id) << c.text << " window " << i;
      EXPECT_EQ(w.src_w, c.windows[i].src_w) << c.text << " window " << i;
      EXPECT_EQ(w.src_h, c.windows[i].src_h) << c.text << " window " << i;
      // Summing these fields checks that the CRTC, source offsets, destination and zpos are all
      // zero in every slot.
      EXPECT_EQ(w.crtc_id + w.src_x + w.src_y + w.dst_x + w.dst_y + w.dst_w + w.dst_h + w.zpos, 0u);
      EXPECT_STREQ(w.format_str, window_formats[i]) << c.text << " window " << i;
      EXPECT_EQ(b.width, c.windows[i].width) << c.text << " buffer " << i;
      EXPECT_EQ(b.height, c.windows[i].height) << c.text << " buffer " << i;
      EXPECT_STREQ(b.format_str, c.windows[i].format) << c.text << " buffer " << i;
      EXPECT_NE(b.fourcc, 0u);
      EXPECT_STREQ(b.path, "");
    }
  }
}

TEST(LxoWindowBufferArgs, UnknownChips) {
  // Unknown, too short, empty and uppercase names all fail with -1, and the message line is
  // followed by a lone space.
  for (const char* text : {"vn4880", "vn4890#4", "vn48", "", "VN4810"}) {
    chip_scene scene;
    testing::internal::CaptureStdout();
    EXPECT_EQ(chip_scene_of(text, &scene), -1) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Chip name = " + std::string(text).substr(0, 6) + " \nUnknown chip type \n ");
  }
}

}  // namespace
