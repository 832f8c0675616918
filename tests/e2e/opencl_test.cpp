// -cl on boards: each GPU's driver library path, the context properties the
// driver received (its record, /vboard/opencl/calls), the stops before the
// kernel runs and a kernel that fails to build.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "harness/board.h"
#include "harness/host_drivers.h"
#include "harness/scoped_env.h"

namespace {

const char kHead[] = "CL test ..\nload 32bit \n";
const char kVersions[] = "OpenCl version\\[[^\\]\n]+\\]\nOpenCl DV version\\[OpenCL [^\\]\n]+\\]\n";
const char kNoApi[] = "err: SearchAPI no found,OpenCL don't support  \n";

TEST(OpenCl, PassesThroughEachGpusDriverLibrary) {
  ZYM_SKIP_IF_MISSING(vb::missing_opencl_driver());
  struct Case {
    const char* chip;
    const char* library;
    const char* otherLibrary;  // the other GPU's, absent
    const char* context;       // property names the driver received
  } const kCases[] = {
      {"vn4830", "/vendor/lib/egl/libGLES_mali.so", "/vendor/lib/libPVROCL.so",
       "0x1084 0x40b0 0x40b1"},
      {"vn4850", "/vendor/lib/libPVROCL.so", "/vendor/lib/egl/libGLES_mali.so", "0x1084"},
  };
  for (const Case& c : kCases) {
    vb::Board board(c.chip);
    EXPECT_FALSE(board.exists(c.otherLibrary)) << c.chip;
    vb::Result r = board.zym({"-cl"});
    EXPECT_EQ(r.status, 0) << c.chip;
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kHead + std::string(kVersions) +
                                                   "OpenCL test OK ! \n")))
        << c.chip << "\n" << r.out << r.err;
    EXPECT_EQ(board.read("/vboard/opencl/calls"),
              std::string("loaded ") + c.library + "\nclCreateContext " + c.context + "\n")
        << c.chip;
  }
}

TEST(OpenCl, StopsBeforeTheKernel) {
  struct Case {
    const char* what;
    std::function<void(const vb::Board&)> breakBoard;
    const char* platforms;  // OCL_ICD_VENDORS: where the ICD loader finds platforms
    std::string out;
  } const kCases[] = {
      {"no driver library",
       [](const vb::Board& b) { b.fault("missing", "/vendor/lib/egl/libGLES_mali.so"); }, nullptr,
       std::string(kHead) +
           "vn_debug can't not find libGLES_mali.so ! error=/vendor/lib/egl/libGLES_mali.so: "
           "cannot open shared object file: No such file or directory \n" + kNoApi},
      {"a library without clBuildProgram",
       [](const vb::Board& b) { b.fault("noentry", "clBuildProgram"); }, nullptr,
       std::string(kHead) + " can't not find line = 409 target function in libGLES_mali.so \n" +
           kNoApi},
      {"a library without clGetPlatformIDs",
       [](const vb::Board& b) { b.fault("noentry", "clGetPlatformIDs"); }, nullptr,
       std::string(kHead) + " can't not find line = 234 target function in libGLES_mali.so \n" +
           kNoApi},
      {"no OpenCL platform", [](const vb::Board&) {}, "/nowhere",
       std::string(kHead) + "Error: Getting platforms!\nOpenCL don't support \n"},
  };
  for (const Case& c : kCases) {
    vb::ScopedEnv platforms("OCL_ICD_VENDORS", c.platforms);
    vb::Board board("vn4830");
    c.breakBoard(board);
    vb::Result r = board.zym({"-cl"});
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
  }
}

TEST(OpenCl, KernelThatFailsToBuildShowsTheBuildLog) {
  ZYM_SKIP_IF_MISSING(vb::missing_opencl_driver());
  vb::Board board("vn4850");
  // The driver's compiler takes the kernel's name for a macro of a number.
  board.write("/vboard/opencl/build-options", "-Dhelloworld=1\n");
  vb::Result r = board.zym({"-cl"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kHead + std::string(kVersions) +
                        "(.*\n)*error: [^\n]*expected identifier or '\\('\n(.*\n)*OpenCL fail \n")))
      << r.out;
}

// A driver that loses what it reads back: the output picture stays as the
// tool preset it (50 a byte), and the verdict fails on it.
TEST(OpenCl, WrongDataFailsTheVerdict) {
  ZYM_SKIP_IF_MISSING(vb::missing_opencl_driver());
  vb::Board board("vn4830");
  board.write("/vboard/opencl/lost-reads", "");
  vb::Result r = board.zym({"-cl"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kHead + std::string(kVersions) + "OpenCL test fail,output\\[110\\]=32 \n")))
      << r.out << r.err;
}

}  // namespace
