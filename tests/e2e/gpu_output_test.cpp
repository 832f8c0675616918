// What -gpu max-load prints where: captured into a file, a run that only a
// signal ends keeps every line printed before the signal; on a terminal, a
// timed run counts its seconds down on standard error.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "gpu_xvfb.h"
#include "harness/board.h"

namespace {

TEST(GpuOutput, CapturedRunStoppedByCtrlCKeepsItsLines) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  const std::string log = "/data/zy-m-file/max-load.log";
  const std::string lines = "GPU test ..\nvn-test 112.\n";
  const pid_t run = board.startDetached({"sh", "-c", "exec zy-m -gpu max-load > " + log});
  // The endless load loop follows the last of these lines; a minute is far
  // more than the set-up takes.
  for (int i = 0; i < 600 && board.read(log) != lines; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(run, SIGINT);  // as Ctrl-C does
  int status = 0;
  waitpid(run, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status;
  EXPECT_EQ(board.read(log), lines);
}

TEST(GpuOutput, CountdownOnATerminal) {
  Xvfb display("160x120x24");
  ZYM_SKIP_IF_MISSING(display.missing(), vb::missing_egl_driver());
  vb::Board board("vn4830");
  vb::Result r = board.runOnTerminal({"zy-m", "-gpu", "max-load", "2"});
  EXPECT_TRUE(std::regex_match(r.out, std::regex("GPU test \\.\\.\nargv=2,You set runtime= 2s\nvn-test 112\\.\n"
                                                 "Rendtime :[0-9]+s is up,you set time is 2 \n")))
      << r.out;
  // After the set-up lines; a slow first frame may skip the last second.
  EXPECT_TRUE(std::regex_search(r.err, std::regex("\n-gpu max-load: 2 s left"
                                                  "(\033\\[23D-gpu max-load: 1 s left\033\\[K)?"
                                                  "\033\\[23D\033\\[K$")))
      << r.err;
}

}  // namespace
