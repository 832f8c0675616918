// What the tool does differently for each platform API level it is built
// for (ZYM_API_LEVEL), run as the real binary on boards: the GPU power
// policy held around -sys-set (level 30), the video encoder's device name in
// the bus-priority tables (from level 29), the buffer-mapper call made for
// the accelerator's buffers (levels 25 and 27) and the compositor's display
// lookup and transaction (up to 27, 28, from 29). CI runs these in a build
// of each level.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gpu_screen.h"
#include "gpu_setup.h"
#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

const char kJournal[] = "/vboard/sysfs-writes";

TEST(Level, OnlyLevel30HoldsTheGpuPowerPolicyAroundAnOperation) {
  vb::Board board("vn4830");
  const std::string policy = "/sys/devices/platform/ff400000.gpu/power_policy";
  const std::string thermal = "/sys/class/thermal/thermal_zone0/";
  board.write(kJournal, "");
  vb::Result r = board.zym({"-sys-set", "gpu", "high", "-alone"});
  EXPECT_EQ(r.status, 0);
  const std::string operation = thermal + "policy user_space\n" + thermal + "cdev0/cur_state 0\n" + thermal +
                                "cdev1/cur_state 0\n"
                                "/sys/devices/platform/ff400000.gpu/devfreq/ff400000.gpu/governor performance\n";
  EXPECT_EQ(board.read(kJournal), ZYM_API_LEVEL == 30
                                      ? policy + " always_on\n" + operation + policy + " coarse_demand\n"
                                      : operation);
}

TEST(Level, VideoEncoderDeviceIsVepuFromLevel29) {
  struct Case {
    const char* chip;
    const char* io;
    const char* before29;
    const char* from29;
  };
  static const Case kCases[] = {{"vn4810", "6", "ff650000.vpu_service", "ff650000.vepu"},
                                {"vn4860c", "3", "10104000.vpu_service", "10106000.vepu"}};
  for (const Case& c : kCases) {
    vb::Board board(c.chip);
    board.write(kJournal, "");
    vb::Result r = board.zym({"-io-qos", "set", c.io, "2"});
    EXPECT_NE(r.out.find("io_qos set SUCCESS !!!\n"), std::string::npos) << c.chip << r.out;
    const std::string control =
        std::string("/sys/devices/platform/") + (ZYM_API_LEVEL >= 29 ? c.from29 : c.before29) + "/power/control";
    EXPECT_EQ(board.read(kJournal), control + " on\n" + control + " auto\n") << c.chip;
  }
}

TEST(Level, AcceleratorBuffersAreImportedAt27AndRegisteredAt25) {
  vb::Board board("vn4830");
  vb::Result r = board.zym({"-tqa", "info"});
  EXPECT_EQ(r.out.rfind("TQA test ..\nversion is ", 0), 0u) << r.out;
  // Three source and three destination buffers, each made known once.
  std::string calls;
  for (int i = 0; i < 6; ++i) calls += ZYM_API_LEVEL == 27 ? "importBuffer\n" : "registerBuffer\n";
  EXPECT_EQ(board.read("/vboard/mapper"), ZYM_API_LEVEL <= 27 ? calls : "");
}

// The layer takes the display's size from the level's display lookup
// (exchanged on a turned display) and is shown by the level's transaction.
TEST(LevelWindow, TurnedDisplayGetsAnExchangedLayerThatIsShown) {
  Xvfb display("640x480x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  board.write("/vboard/props/ro.sf.hwrotation", "90");
  std::vector<Rgb> colours;
  std::thread shooter([&colours] { colours = capture({"10,10"}, "10,10=0,0,255"); });
  vb::Result r = board.zym({"-gpu", "gles20"});
  shooter.join();
  EXPECT_EQ(r.out, "GPU test ..\n\n\n GLES2.0 test OK \n");
  EXPECT_EQ(setup_lines(r.err), window_setup(480, 640));
  ASSERT_EQ(colours.size(), 1u) << "the layer never showed its clear colour";
  expect_near(colours[0], {0, 0, 255}, "clear colour");
}

}  // namespace
