// The GLES 1.1 test on a board drawing on an Xvfb of the test's own (the
// configuration listing, the scene on the screen, the set-up failures) and
// the GLES 3 compute test off screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gpu_screen.h"
#include "gpu_xvfb.h"
#include "harness/board.h"
#include "harness/scoped_env.h"

namespace {

const char* const kConfigAttributes[] = {
    "EGL_BUFFER_SIZE",          "EGL_ALPHA_SIZE",           "EGL_BLUE_SIZE",
    "EGL_GREEN_SIZE",           "EGL_RED_SIZE",             "EGL_DEPTH_SIZE",
    "EGL_STENCIL_SIZE",         "EGL_CONFIG_CAVEAT",        "EGL_CONFIG_ID",
    "EGL_LEVEL",                "EGL_MAX_PBUFFER_HEIGHT",   "EGL_MAX_PBUFFER_PIXELS",
    "EGL_MAX_PBUFFER_WIDTH",    "EGL_NATIVE_RENDERABLE",    "EGL_NATIVE_VISUAL_ID",
    "EGL_NATIVE_VISUAL_TYPE",   "EGL_SAMPLES",              "EGL_SAMPLE_BUFFERS",
    "EGL_SURFACE_TYPE",         "EGL_TRANSPARENT_TYPE",     "EGL_TRANSPARENT_RED_VALUE",
    "EGL_TRANSPARENT_GREEN_VALUE", "EGL_TRANSPARENT_BLUE_VALUE", "EGL_BIND_TO_TEXTURE_RGB",
    "EGL_BIND_TO_TEXTURE_RGBA", "EGL_MIN_SWAP_INTERVAL",    "EGL_MAX_SWAP_INTERVAL",
    "EGL_LUMINANCE_SIZE",       "EGL_ALPHA_MASK_SIZE",      "EGL_COLOR_BUFFER_TYPE",
    "EGL_RENDERABLE_TYPE",      "EGL_CONFORMANT",
};

// Checks the listing at the start of `text` ("Number of EGL configurations:
// N", then N numbered configurations, each with every attribute in table
// order as " NAME: value (0xvalue)") and returns what follows it.
std::string after_configuration_listing(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::smatch m;
  EXPECT_TRUE(std::regex_match(line, m, std::regex("Number of EGL configurations: ([0-9]+)")))
      << line;
  const int count = m.empty() ? 0 : std::stoi(m[1]);
  EXPECT_GT(count, 0);
  std::string attributes;
  for (const char* name : kConfigAttributes) {
    attributes += std::string(" ") + name + ": (-?[0-9]+) \\(0x([0-9a-f]+)\\)";
  }
  const std::regex configuration(attributes);
  for (int i = 0; i < count; ++i) {
    std::getline(in, line);
    EXPECT_EQ(line, "Configuration " + std::to_string(i));
    std::getline(in, line);
    EXPECT_TRUE(std::regex_match(line, configuration)) << "configuration " << i << ": " << line;
  }
  std::string rest;
  std::getline(in, rest, '\0');
  return rest;
}

// Screen points of the scene on a 640 x 480 screen: the square fills x 80
// to 240 and y 160 to 320 (the 320 x 480 viewport at the lower left), each
// texel 20 pixels wide; texel row 0 is at the bottom.
const std::vector<std::string> kScenePoints = {"10,10", "400,240", "90,310", "110,310",
                                                "110,290", "230,170"};
const Rgb kRed = {255, 0, 0};
const Rgb kWhite = {255, 255, 255};

TEST(GpuGles11, ListsTheConfigurationsAndDrawsTheTexturedSquare) {
  Xvfb display("640x480x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  // The 200 frames are on the screen for a moment only: the screen is read
  // once the square's first texel shows red.
  std::vector<Rgb> colours;
  std::thread shooter([&colours] { colours = capture(kScenePoints, "90,310=255,0,0"); });
  vb::Result r = board.zym({"-gpu", "gles11"});
  shooter.join();

  const std::string head = "GPU test ..\nInitializing EGL...\n";
  ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << r.out;
  EXPECT_EQ(after_configuration_listing(r.out.substr(head.size())),
            "Running...\n\nGLES1.1 API test OK\n");
  // A context of the default client version: OpenGL ES 1.
  EXPECT_TRUE(std::regex_search(
      r.err, std::regex("^Window dimensions: 640 x 480\nGL Version = OpenGL ES-CM 1\\.1 .*\n"
                        "GL Vendor = .*\nGL Renderer = .*\nGL Extensions = .*\n$")))
      << r.err;

  ASSERT_EQ(colours.size(), kScenePoints.size()) << "the square never showed";
  expect_near(colours[0], kWhite, "clear colour");
  expect_near(colours[1], kWhite, "right of the viewport");
  expect_near(colours[2], kRed, "texel (0, 0)");
  expect_near(colours[3], kWhite, "texel (1, 0)");
  expect_near(colours[4], kRed, "texel (1, 1)");
  expect_near(colours[5], kRed, "texel (7, 7)");
}

TEST(GpuGles11, InitialisationFailures) {
  // No X server at all: no layer, and EGL's default display cannot start.
  {
    vb::ScopedEnv noDisplay("DISPLAY", nullptr);
    vb::Board board("vn4830");
    vb::Result r = board.zym({"-gpu", "gles11"});
    EXPECT_EQ(r.out, "GPU test ..\nInitializing EGL...\nGL initialisation failed - exiting\n");
    EXPECT_EQ(r.err, "SurfaceComposerClient::initCheck error: 0xffffffed\neglInitialize failed\n");
  }
  // No configuration of the layer's format: the surface is attempted with
  // none and fails.
  {
    Xvfb display("160x120x24");
    ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
    SurfacelessEgl egl;
    vb::Board board("vn4830");
    vb::Result r = board.zym({"-gpu", "gles11"});
    const std::string head = "GPU test ..\nInitializing EGL...\n";
    ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << r.out;
    EXPECT_EQ(after_configuration_listing(r.out.substr(head.size())),
              "GL initialisation failed - exiting\n");
    EXPECT_EQ(r.err, "eglCreateWindowSurface failed\n");
  }
}

// Started with standard output or error closed, the test must not take the
// display connection for that stream and write its lines into it: it runs
// to its end, its other stream whole.
TEST(GpuGles11, RunsWithAStandardStreamClosed) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  vb::Result noOut = board.run({"timeout", "60", "sh", "-c", "exec zy-m -gpu gles11 >&-"});
  EXPECT_EQ(noOut.status, 0);
  EXPECT_NE(noOut.err.find("GL Version = OpenGL ES-CM 1.1"), std::string::npos) << noOut.err;
  vb::Result noErr = board.run({"timeout", "60", "sh", "-c", "exec zy-m -gpu gles11 2>&-"});
  EXPECT_EQ(noErr.status, 0);
  EXPECT_NE(noErr.out.find("Running...\n\nGLES1.1 API test OK\n"), std::string::npos) << noErr.out;
}

TEST(GpuGles30, ComputeOffScreen) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  vb::ScopedEnv noDisplay("DISPLAY", nullptr);
  struct Case {
    const char* what;
    const char* platform;       // EGL_PLATFORM
    const char* glesOverride;   // MESA_GLES_VERSION_OVERRIDE
    const char* out;
    const char* err;
  } const kCases[] = {
      {"pbuffer context", "surfaceless", nullptr, "GPU test ..\nGLES3.1 Test OK !\n", ""},
      {"OpenGL ES 3.0 only: no compute shaders", "surfaceless", "3.0",
       "GPU test ..\nGLES3.1 cann't support ! \n", ""},
      {"no EGL display", nullptr, nullptr, "GPU test ..\nGLES3.1 cann't support ! \n",
       "unable to initialize EGL, error:12289\n"},
  };
  vb::Board board("vn4830");
  for (const Case& c : kCases) {
    vb::ScopedEnv platform("EGL_PLATFORM", c.platform);
    vb::ScopedEnv version("MESA_GLES_VERSION_OVERRIDE", c.glesOverride);
    vb::Result r = board.zym({"-gpu", "gles30"});
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

// A driver whose compiler makes the conversion write zeros (Mesa's shader
// replacement, reading the program's shader from a file of the board in
// place of the text the program gave): the verdict fails on the first
// pixel.
TEST(GpuGles30, WrongDataFailsTheVerdict) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  vb::ScopedEnv noDisplay("DISPLAY", nullptr);
  vb::ScopedEnv platform("EGL_PLATFORM", "surfaceless");
  vb::Board board("vn4830");
  // The replacement takes the name of the program's shader, as Mesa dumps it.
  std::string name;
  {
    vb::ScopedEnv dump("MESA_SHADER_DUMP_PATH", "/data/local/tmp");
    ASSERT_EQ(board.zym({"-gpu", "gles30"}).out, "GPU test ..\nGLES3.1 Test OK !\n");
    for (const auto& entry : std::filesystem::directory_iterator(board.host("/data/local/tmp")))
      if (entry.path().extension() == ".glsl") name = entry.path().filename();
  }
  ASSERT_FALSE(name.empty()) << "Mesa dumped no shader";
  board.write("/data/local/tmp/replaced/" + name,
              "#version 310 es\n"
              "layout(local_size_x = 16, local_size_y = 8, local_size_z = 1) in;\n"
              "layout(rgba32ui, binding = 1) writeonly uniform highp uimage2D output_image;\n"
              "void main() { imageStore(output_image, ivec2(gl_GlobalInvocationID.xy), uvec4(0u)); }\n");
  vb::ScopedEnv replace("MESA_SHADER_READ_PATH", "/data/local/tmp/replaced");
  vb::Result r = board.zym({"-gpu", "gles30"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "GPU test ..\nGLES3.1 Test fail !,oirdata=78,out[0]=0,out[1]=0 \n");
}

}  // namespace
