// The GPU tests run as the real binary on a vn4830 board drawing on an
// Xvfb of the test's own: set-up lines, results, the picture on the
// screen and the frequency scan's writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gpu_screen.h"
#include "gpu_setup.h"
#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

const char kGpuNodes[] = "/sys/devices/platform/ff400000.gpu/devfreq/ff400000.gpu/";

TEST(GpuWindow, MaxFpsDrawsTheCheckerboardQuadOnBlue) {
  Xvfb display("640x480x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  std::vector<Rgb> colours;
  std::thread shooter([&colours] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Outside the quad; inside, the first light block and the dark one
    // right of it (texture row 0 is at the bottom of the quad).
    colours = capture({"10,10", "170,352", "190,352"});
  });
  vb::Result r = board.zym({"-gpu", "max-fps"});
  shooter.join();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex("GPU test \\.\\.\n\n\nThe gpu test can reach to max [0-9]+\\.[0-9]{2} fps\n")))
      << r.out;
  EXPECT_EQ(setup_lines(r.err), window_setup(640, 480));
  ASSERT_EQ(colours.size(), 3u);
  expect_near(colours[0], {0, 0, 255}, "clear colour");
  expect_near(colours[1], {255, 128, 255}, "light block");
  expect_near(colours[2], {155, 0, 182}, "dark block");
}

TEST(GpuWindow, PerfJudgesTwoHundredFramesAtTheWindowSize) {
  Xvfb display("320x240x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  vb::Result r = board.zym({"-gpu", "perf"});
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex("GPU test \\.\\.\nvn-test 112\\.\nThe GPU performance is (not )?OK ,use "
                        "time =[0-9]+ ms, refs time =24200 ms,\\[320x240\\]\n")))
      << r.out;
  EXPECT_EQ(setup_lines(r.err), window_setup(320, 240));
}

TEST(GpuWindow, MaxLoadEndsAfterItsRunTime) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  vb::Result r = board.zym({"-gpu", "max-load", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex("GPU test \\.\\.\nargv=2,You set runtime= 2s\nvn-test 112\\.\n"
                        "Rendtime :[0-9]+s is up,you set time is 2 \n")))
      << r.out;
}

// The frequencies written to the GPU's set_freq, in order, as the board's
// journal of sysfs writes has them.
std::vector<std::string> set_freq_writes(const vb::Board& board) {
  std::istringstream journal(board.read("/vboard/sysfs-writes"));
  const std::string node = std::string(kGpuNodes) + "userspace/set_freq ";
  std::vector<std::string> values;
  for (std::string line; std::getline(journal, line);)
    if (line.rfind(node, 0) == 0) values.push_back(line.substr(node.size()));
  return values;
}

TEST(GpuWindow, ScanStepsThroughTheFrequenciesInListOrder) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  board.write(std::string(kGpuNodes) + "available_frequencies", "100 200 300\n");
  // A scanning run never ends by itself: it is stopped once it has gone
  // round the list and set the first frequency again, and that write has
  // reached the node. The bounds leave room for a software renderer on a
  // busy host. Stopped, it gives the GPU back the governor and frequency it
  // found.
  const std::string governor = board.read(std::string(kGpuNodes) + "governor");
  const std::string setFreq = board.read(std::string(kGpuNodes) + "userspace/set_freq");
  std::unique_ptr<vb::Started> run = board.start({"zy-m", "-gpu", "max-load", "-scan-freq", "1"});
  const bool roundTheList = run->waitForLine("Now set freq:100 ", 120, 2);
  for (int i = 0; i < 600 && set_freq_writes(board).size() < 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<std::string> written = set_freq_writes(board);
  vb::Result r = run->stop();
  ASSERT_TRUE(roundTheList) << r.out << r.err;
  EXPECT_EQ(r.status, 143) << r.err;
  EXPECT_NE(r.out.find("\nGPU frequency scan stopped by signal 15, the GPU governor restored\n"), std::string::npos)
      << r.out;
  std::smatch m;
  std::string out = r.out;
  std::vector<std::string> set;
  std::regex step("Rendtime :[0-9]+s is up,you set scantime is 1s\n(Get all gpu freq: 100 200 300 \n)?"
                  "Now set freq:([0-9]+) \n");
  while (std::regex_search(out, m, step)) {
    set.push_back(m[2]);
    out = m.suffix();
  }
  ASSERT_GE(set.size(), 4u) << r.out;
  for (size_t i = 0; i < set.size(); ++i) EXPECT_EQ(set[i], std::to_string(100 * (i % 3 + 1)));
  EXPECT_NE(r.out.find("Get all gpu freq: 100 200 300 \n"), std::string::npos);
  // Each step printed was written in turn under "userspace" (the last one
  // perhaps cut short by the stop).
  ASSERT_GE(written.size(), 4u);
  ASSERT_LE(written.size(), set.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), set.begin()));
  EXPECT_EQ(board.read("/data/zy-m-file/sysSet/gpu_freq.log"), "100 200 300\n");
  EXPECT_EQ(board.read(std::string(kGpuNodes) + "governor"), governor);
  EXPECT_EQ(board.read(std::string(kGpuNodes) + "userspace/set_freq"), setFreq);
}

TEST(GpuWindow, BackgroundLoadDrawsOffScreen) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  vb::Result r = board.zym({"-gpu", "max-load-bg", "1"});
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex("GPU test \\.\\.\nargv=1,You set runtime= 1s\nvn-test 112\\.\n"
                        "Rendtime :[0-9]+s is up,you set time is 1 \n")))
      << r.out;
  EXPECT_NE(r.err.find("Window dimensions: 1536 x 2048\n"), std::string::npos) << r.err;
}

TEST(GpuWindow, WithoutADisplayTheTestsStopAtInitialisation) {
  ZYM_SKIP_IF_MISSING(vb::missing_egl_driver());
  unsetenv("DISPLAY");
  vb::Board board("vn4830");
  for (const char* command : {"max-fps", "perf"}) {
    vb::Result r = board.zym({"-gpu", command});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "eglInitialize() returned 0\n"
              "after eglInitialize() eglError EGL_NOT_INITIALIZED (0x3001)\n"
              "EGL version 0.0\n"
              "eglInitialize failed\n")
        << command;
  }
}

}  // namespace
