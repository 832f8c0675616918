// zy-m -hwc on boards: each option's property commands in order, the
// advice line of the fence options and the version listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/board.h"

namespace {

const std::string kHelp =
    "\nERR:hwc input parameter didn't match ! \n"
    "\nHELP:\n zy-m -hwc\n\t  [-dump-layer]\n\t  [-disable-hwc]\n\t  [-enable-hwc]\n"
    "\t  [-disable-releasefence]\n\t  [-enable-releasefence]\n\t  [-forcewait-acquirefence]\n"
    "\t  [-normal-acquirefence]\n\t  [-disable-primary-hwc]\n\t  [-disable-extend-hwc]\n\n";
const std::string kAdvice =
    "\nAdvices: This command should be run at HWC higher than version v0.63\n\n";

// Each pass empties the trace first, so the trace compared afterwards holds only the commands of
// that option.
TEST(Hwc, EachOptionSetsItsPropertiesInOrder) {
  vb::Board board("vn4830");
  struct Case {
    const char* option;
    // For example "hwc.compose_policy" gives the properties sys.hwc.compose_policy and
    // vendor.hwc.compose_policy, both set to the same value.
    const char* name;  // property suffix after "sys." and "vendor."
    const char* value;
    bool advice;
  } cases[] = {
      {"-disable-hwc", "hwc.compose_policy", "0", false},
      {"-enable-hwc", "hwc.compose_policy", "6", false},
      {"-disable-releasefence", "hwc.disable_releaseFence", "1", true},
      {"-enable-releasefence", "hwc.disable_releaseFence", "0", true},
      {"-forcewait-acquirefence", "hwc.force_wait_acquireFence", "1", true},
      {"-normal-acquirefence", "hwc.force_wait_acquireFence", "0", true},
      {"-disable-primary-hwc", "hwc.compose_policy", "2", false},
      {"-disable-extend-hwc", "hwc.compose_policy", "1", false},
  };
  for (const Case& c : cases) {
    board.write("/vboard/trace", "");
    vb::Result r = board.zym({"-hwc", c.option});
    EXPECT_EQ(r.status, 0);
    // Expected output is the echoed command line, then kAdvice only for the four fence options,
    // then the version listing, which on this board comes from vendor.ghwc.version.
    EXPECT_EQ(r.out, "\nThe cmd is \"zy-m -hwc " + std::string(c.option) + "\"  \n\n" +
                         (c.advice ? kAdvice : "") +
                         "Now hwc version is:\n[vendor.ghwc.version]: [HWC2-1.0.126]\n\n\n")
        << c.option;
    std::string sys = std::string("sys.") + c.name, vendor = std::string("vendor.") + c.name;
    // The sys property is set before the vendor one, and the bare getprop at the end is the
    // version listing.
    EXPECT_EQ(board.read("/vboard/trace"),
              "setprop " + sys + " " + c.value + "\nsetprop " + vendor + " " + c.value + "\ngetprop \n")
        << c.option;
    EXPECT_EQ(board.read("/vboard/props/" + sys), c.value);
    EXPECT_EQ(board.read("/vboard/props/" + vendor), c.value);
  }
}

TEST(Hwc, DumpLayerMakesSelinuxPermissiveFirst) {
  // On an Android 7 board the version line reads sys.ghwc.version instead of vendor.ghwc.version,
  // and -dump-layer runs setenforce 0 before its two setprops.
  vb::Board board("vn4820", {"--android", "7"});
  vb::Result r = board.zym({"-hwc", "-dump-layer"});
  EXPECT_EQ(r.out, "\nThe cmd is \"zy-m -hwc -dump-layer\"  \n\n"
                   "Now hwc version is:\n[sys.ghwc.version]: [HWC2-1.0.126]\n\n\n");
  EXPECT_EQ(board.read("/vboard/trace"),
            "setenforce 0\nsetprop sys.dump true\nsetprop vendor.dump true\ngetprop \n");
  EXPECT_EQ(board.read("/vboard/selinux"), "Permissive\n");
}

TEST(Hwc, WrongWordsChangeNothing) {
  vb::Board board("vn4830");
  // The four lines are: no option, a correct option with an extra word, an option without its
  // dash, and an option in upper case; each gets kHelp with status 0.
  const std::vector<std::string> lines[] = {
      {"-hwc"}, {"-hwc", "-enable-hwc", "extra"}, {"-hwc", "enable-hwc"}, {"-hwc", "-ENABLE-HWC"}};
  for (const std::vector<std::string>& line : lines) {
    vb::Result r = board.zym(line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kHelp) << line.size();
  }
  // The trace is not emptied between the four lines, so this one check covers all of them: none
  // ran setprop or getprop.
  EXPECT_EQ(board.read("/vboard/trace"), "");
  EXPECT_FALSE(board.exists("/vboard/props/sys.hwc.compose_policy"));
}

}  // namespace
