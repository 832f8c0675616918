// -vk test as the real binary on a board drawing on an Xvfb of the test's
// own: the set-up lines, the success line after about five seconds, and a
// capture of the screen meanwhile; then the same run without the shader
// files and with a frame whose image cannot be acquired.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gpu_xvfb.h"
#include "harness/board.h"
#include "gpu_screen.h"
#include "vk_board.h"

namespace {

// An error line of the set-up or of a frame, with its line number.
std::string error_line(const char* line) {
  return std::string("Tutorial Vulkan error\\. File\\[frameworks/native/cmds/diagnose/vulkan/VulkanMain\\], line\\[") +
         line + "\\]";
}

// The set-up lines before the shaders are loaded (a pattern).
const std::string kSetUp = "VK test \\.\\.\nvk_test \n->createSwapChain \nGot 2 formats \n<-createSwapChain end\n";

std::string shader_size(const char* stage) {
  return std::to_string(std::filesystem::file_size(std::string(ZYM_BUILD_DIR) + "/vk/tri." + stage + ".spv"));
}

// Points of the 320 x 240 screen and their colours. Xvfb offers no
// R8G8B8A8_UNORM surface format, so the first offered one, B8G8R8A8_SRGB,
// is drawn into: the colours are the sRGB encodings of the shaders'. The
// triangle's corners are red (top left), green (top right) and blue (bottom
// middle); each point inside lies at weight 0.8 of one corner and 0.1 of the
// others, or at the middle.
const std::vector<std::string> kPoints = {"10,200", "310,200", "48,24", "272,24", "160,192", "160,80"};
const Rgb kClear = {0, 158, 243};  // (0.0, 0.34, 0.9)
const Rgb kTriangle[] = {{231, 89, 89}, {89, 231, 89}, {89, 89, 231}, {156, 156, 156}};
// A frame on the screen: the clear colour at the first point.
const char kClearShown[] = "10,200=0,158,243";

// The board file the tests' Vulkan layer records the frames in.
const char kFrames[] = "/data/local/tmp/vk-frames";

// Seconds from the first frame's image acquisition to the last frame's
// present, as the layer recorded them; -1 without frames.
double frame_loop_seconds(const vb::Board& board) {
  std::istringstream lines(board.read(kFrames));
  std::string event;
  long long ns = 0, first = -1, last = -1;
  while (lines >> event >> ns) {
    if (event == "acquire" && first < 0) first = ns;
    if (event == "present") last = ns;
  }
  return first < 0 || last < first ? -1 : (last - first) / 1e9;
}

// Runs the test on the board, capturing the screen once `until` ("X,Y=R,G,B")
// shows (each try waits ten seconds; the set-up of a sanitizer build on a
// busy host may take longer).
vb::Result run_with_capture(const vb::Board& board, std::vector<Rgb>* colours, const std::string& until) {
  std::thread shooter([colours, until] {
    for (int i = 0; i < 3 && colours->empty(); ++i) *colours = capture(kPoints, until);
  });
  vb::Result r = board.zym({"-vk", "test"});
  shooter.join();
  return r;
}

TEST(VkTriangle, DrawsTheTriangleOnBlueForFiveSeconds) {
  Xvfb display("320x240x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  FaultLayer frames(board, "none", kFrames);
  std::vector<Rgb> colours;
  vb::Result r = run_with_capture(board, &colours, "160,80=156,156,156");
  EXPECT_EQ(r.status, 0);
  // A first frame may outlast its 100 ms wait while the driver compiles.
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kSetUp + "size = " + shader_size("vert") + " \nsize = " + shader_size("frag") + " \n(" +
                        error_line("871") + ")*vulkan test ok \n")))
      << r.out;
  // The frame loop ends at the first reading of the clock at or after 5001
  // ms, taken after each frame: seen from outside, the frames span five
  // seconds (less what passes between the last present and that reading)
  // and at most one frame more, which on a loaded host may be a long one.
  const double loop = frame_loop_seconds(board);
  EXPECT_GE(loop, 4.95);
  EXPECT_LE(loop, 7.0);
  ASSERT_EQ(colours.size(), kPoints.size());
  expect_near(colours[0], kClear, "clear colour, left");
  expect_near(colours[1], kClear, "clear colour, right");
  expect_near(colours[2], kTriangle[0], "near the red corner");
  expect_near(colours[3], kTriangle[1], "near the green corner");
  expect_near(colours[4], kTriangle[2], "near the blue corner");
  expect_near(colours[5], kTriangle[3], "middle");
}

// Without its shaders the test has no pipeline: it says so, clears every
// frame and still ends as usual; a frame without an acquired image is
// skipped after its error line.
TEST(VkTriangle, WithoutShadersAndAnImageNotAcquired) {
  Xvfb display("320x240x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  board.fault("missing", "/data/zy-m-file/vk/tri.vert.spv");
  board.fault("missing", "/data/zy-m-file/vk/tri.frag.spv");
  FaultLayer layer(board, "acquire");
  std::vector<Rgb> colours;
  vb::Result r = run_with_capture(board, &colours, kClearShown);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kSetUp + "Could not open /data/zy-m-file/vk/tri\\.vert\\.spv\n" + error_line("476") +
                        "Could not open /data/zy-m-file/vk/tri\\.frag\\.spv\n" + error_line("477") +
                        error_line("855") + "(" + error_line("871") + ")*vulkan test ok \n")))
      << r.out;
  ASSERT_EQ(colours.size(), kPoints.size());
  for (const Rgb& colour : colours) expect_near(colour, kClear, "clear colour only");
}

// A shader file that is empty or cut short within a 32-bit word holds no
// module: it fails as a file that does not open, and no pipeline is made.
TEST(VkTriangle, ShaderFilesHoldingNoModule) {
  Xvfb display("320x240x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  board.write("/data/zy-m-file/vk/tri.vert.spv", "");
  board.write("/data/zy-m-file/vk/tri.frag.spv", std::string("\x03\x02\x23\x07\x00\x00\x01", 7));
  std::vector<Rgb> colours;
  vb::Result r = run_with_capture(board, &colours, kClearShown);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kSetUp + "size = 0 \nCould not open /data/zy-m-file/vk/tri\\.vert\\.spv\n" + error_line("476") +
                        "size = 7 \nCould not open /data/zy-m-file/vk/tri\\.frag\\.spv\n" + error_line("477") + "(" +
                        error_line("871") + ")*vulkan test ok \n")))
      << r.out;
  ASSERT_EQ(colours.size(), kPoints.size());
  for (const Rgb& colour : colours) expect_near(colour, kClear, "clear colour only");
}

}  // namespace
