// The window set-up when no EGL configuration suits the layer: on a board
// whose EGL is Mesa's surfaceless platform (configurations without a native
// visual) the layer's format matches nothing (-2); with no compositor at all
// there is no window to ask (-22). Either way the test stops there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

struct Case {
  std::vector<std::string> args;
  const char* out;
};

// Window modes of the frame-rate and load tests; the load test has read
// its words before the set-up.
const Case kWindowTests[] = {
    {{"-gpu", "max-fps"}, "GPU test ..\n"},
    {{"-gpu", "gles20"}, "GPU test ..\n"},
    {{"-gpu", "perf"}, "GPU test ..\n"},
    {{"-gpu", "max-load", "2"}, "GPU test ..\nargv=2,You set runtime= 2s\n"},
};

// Each window test stops after the set-up lines in err.
void expect_each_stops_with(const vb::Board& board, const std::string& err) {
  for (const Case& c : kWindowTests) {
    vb::Result r = board.zym(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, err) << c.args[1];
  }
}

TEST(GpuConfigMatch, NoConfigurationOfTheLayersFormat) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  SurfacelessEgl egl;
  vb::Board board("vn4830");
  expect_each_stops_with(board,
                         "EGL version 1.5\nEGLUtils::selectConfigForNativeWindow() returned -2");
}

TEST(GpuConfigMatch, NoCompositorMeansNoWindow) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  unsetenv("DISPLAY");
  SurfacelessEgl egl;
  vb::Board board("vn4830");
  expect_each_stops_with(board,
                         "EGL version 1.5\n"
                         "SurfaceComposerClient::initCheck error: 0xffffffed\n"
                         "EGLUtils::selectConfigForNativeWindow() returned -22");
}

}  // namespace
