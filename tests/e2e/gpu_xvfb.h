// The GPU tests' displays.
//
// Xvfb: an X server of the tests' own, stopped with the object; DISPLAY
// names it while it lives, so boards started meanwhile reach it. On a host
// without Xvfb the tests that draw are skipped (ZYM_SKIP_IF_MISSING). The server
// picks a free display number (no lock file in /tmp). Tests drawing on a
// display take turns (ctest's resource lock "display", tests/CMakeLists.txt):
// two software-rendered GPU tests side by side on two cores starve each
// other's servers.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "harness/board.h"
#include "harness/host_drivers.h"
#include "harness/scoped_env.h"

class Xvfb {
 public:
  explicit Xvfb(const std::string& screen) {
    for (int n = 90; n < 190 && pid_ <= 0; ++n) {
      if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
      name_ = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        // -noreset: by default the server resets when its last client
        // leaves (the readiness probe below), and a client connecting
        // during the reset is refused.
        execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
      }
      // Another program may have taken the number meanwhile: then this
      // server exits and the next number is tried; a server that could not
      // be started at all is missing.
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          if (WIFEXITED(status) && WEXITSTATUS(status) == 127) missing_ = "no Xvfb on this host to draw on";
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!missing_.empty()) break;
    }
    old_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", name_.c_str(), 1);
    // Ready once a client can read the screen.
    for (int i = 0; i < 100 && pid_ > 0 &&
                    vb::runProgram({std::string(ZYM_BUILD_DIR) + "/xshot", "-"}).status != 0;
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (old_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", old_.c_str(), 1);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Why there is no display ("" when there is one): for ZYM_SKIP_IF_MISSING.
  const std::string& missing() const { return missing_; }

 private:
  pid_t pid_ = -1;
  std::string missing_;
  std::string name_;
  std::string old_;
};

// EGL on Mesa's surfaceless platform for the boards of one test: pbuffers
// only, configurations without a native visual.
class SurfacelessEgl : public vb::ScopedEnv {
 public:
  SurfacelessEgl() : ScopedEnv("EGL_PLATFORM", "surfaceless") {}
};
