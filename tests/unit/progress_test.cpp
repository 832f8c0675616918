// The progress indicator: drawn in place on a terminal of which the process
// is the foreground job, never anywhere else.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/progress.h"
#include "harness/board.h"

namespace {

// The updates a command makes, with text it prints on the same line.
void updates() {
  std::printf("partial ");
  Progress progress("-cmd");
  progress.step("step", 1, 2);
  progress.step("step", 1, 2);  // unchanged: not drawn again
  progress.step("step", 2, 2, "rotation");
  progress.hide();
  std::printf("done\n");
  progress.seconds_left(5);
  progress.seconds_left(4);
}

TEST(Progress, DrawnInPlaceOnTheForegroundTerminal) {
  vb::Result r = vb::runOnTerminal([] {
    dup2(STDERR_FILENO, STDOUT_FILENO);  // the command's lines share the terminal
    updates();
  });
  EXPECT_EQ(r.err,
            "partial -cmd: step 1 of 2"
            "\033[17D-cmd: step 2 of 2, rotation\033[K"
            "\033[27D\033[K"
            "done\n"
            "-cmd: 5 s left"
            "\033[14D-cmd: 4 s left\033[K"
            "\033[14D\033[K");
}

TEST(Progress, NothingForAPipeOrABackgroundJob) {
  vb::Result background = vb::runOnTerminal([] {
    // A process group of its own (the session's leader may not leave its
    // group): not the terminal's foreground job.
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      updates();
      std::fflush(nullptr);
      _exit(0);
    }
    waitpid(job, nullptr, 0);
  });
  EXPECT_EQ(background.out, "partial done\n");
  EXPECT_EQ(background.err, "");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  updates();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "partial done\n");
}

}  // namespace
