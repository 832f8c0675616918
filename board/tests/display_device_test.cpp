// The board's display device "velnor" (/dev/dri/card0) as independent
// clients see it: drm_info, and the tests' own probe issuing requests
// (board/tests/drm_probe.cpp), with what the board records of it
// (/vboard/drm.log, /vboard/scanout.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/board_cases.h"
#include "harness/board.h"
#include "harness/json.h"
#include "harness/png.h"

namespace {

using Words = std::vector<std::string>;

const char* const kChips[] = {"vn4810", "vn4820", "vn4830", "vn4840", "vn4850", "vn4860c", "vn487x"};

constexpr uint32_t kNv12 = 0x3231564e, kNv21 = 0x3132564e;

// What drm_info says of vn4850's connector 95, listed but unreadable.
const char kUnreadableConnector[] = "drmModeGetConnectorCurrent: No such file or directory\n";

// drm_info's reading of the board's device.
vb::Json drmInfo(const vb::Board& board, const std::string& err = "") {
  const vb::Result r = board.run({"drm_info", "-j"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, err);
  return vb::Json::parse(r.out)["/dev/dri/card0"];
}

const vb::Json& withId(const vb::Json& list, int64_t id) {
  for (const vb::Json& o : list.items())
    if (o["id"].integer() == id) return o;
  throw std::out_of_range("no object " + std::to_string(id));
}

bool lists(const vb::Json& plane, uint32_t format) {
  for (const vb::Json& f : plane["formats"].items())
    if (f.unsignedInteger() == format) return true;
  return false;
}

std::string s16(int pixels) { return std::to_string(static_cast<int64_t>(pixels) << 16); }

TEST(DisplayDevice, DrmInfoListsItOnEveryChipWithAPlaneForEachWindowNumber) {
  for (const char* chip : kChips) {
    SCOPED_TRACE(chip);
    vb::Board board(chip);
    const vb::Json d = drmInfo(board, std::string(chip) == "vn4850" ? kUnreadableConnector : "");
    EXPECT_EQ(d["driver"]["name"].text(), "velnor");
    const vb::Json& hdmi = withId(d["connectors"], 91);
    EXPECT_EQ(hdmi["status"].integer(), 1);
    EXPECT_EQ(hdmi["modes"][0]["name"].text(), "1920x1080");
    bool uhd = false;
    for (const vb::Json& m : hdmi["modes"].items()) uhd |= m["name"].text() == "3840x2160";
    EXPECT_TRUE(uhd);
    EXPECT_EQ(withId(d["crtcs"], 64)["mode"]["name"].text(), "1920x1080");
    // Each CRTC has planes of its own: primary with NV12, overlay with NV12,
    // overlay without NV12 and NV21, cursor.
    for (size_t k = 0; k < d["crtcs"].size(); ++k) {
      int kinds[4] = {0, 0, 0, 0};
      for (const vb::Json& plane : d["planes"].items()) {
        if (plane["possible_crtcs"].integer() != (1 << k)) continue;
        const int64_t type = plane["properties"]["type"]["value"].integer();
        const bool nv = lists(plane, kNv12) || lists(plane, kNv21);
        const int window = type == 1 ? (nv ? 0 : -1) : type == 0 ? (nv ? 1 : 2) : 3;
        if (window >= 0) kinds[window]++;
      }
      for (int window = 0; window < 4; ++window) EXPECT_GT(kinds[window], 0) << "CRTC " << k << " window " << window;
    }
  }
}

// Each kind of object a dump of the device prints, on some chip: a mode
// blob, enum and bitmask properties, a plane without formats, a connector
// without modes, a blob of 20 bytes, a connector that cannot be read.
TEST(DisplayDevice, OffersEveryKindOfObjectADumpPrints) {
  vb::Board vn4830("vn4830");
  const vb::Json d = drmInfo(vn4830);
  const vb::Json& props = withId(d["planes"], 31)["properties"];
  EXPECT_EQ(props["type"]["type"].integer(), 8);  // enum
  const vb::Json& rotation = props["rotation"];
  EXPECT_EQ(rotation["type"].integer(), 32);  // bitmask
  ASSERT_EQ(rotation["spec"].size(), 6u);
  EXPECT_EQ(rotation["spec"][3]["name"].text(), "rotate-270");
  EXPECT_EQ(rotation["spec"][3]["value"].integer(), 3);
  EXPECT_EQ(withId(d["connectors"], 93)["modes"].size(), 0u);
  const std::string probe = vn4830.installProbe("drm_probe");
  EXPECT_EQ(vn4830.run({probe, "blob", "64", "MODE_ID", "blob", "93", "TILE"}).out, "blob 68 bytes\nblob 20 bytes\n");

  vb::Board vn4840("vn4840");
  const vb::Json planes = drmInfo(vn4840)["planes"];
  const vb::Json& bare = withId(planes, 52);
  EXPECT_EQ(bare["formats"].size(), 0u);
  EXPECT_EQ(bare["properties"]["type"]["value"].integer(), 0);  // overlay

  vb::Board vn4850("vn4850");
  const vb::Json connectors = drmInfo(vn4850, kUnreadableConnector)["connectors"];
  std::vector<int64_t> readable;
  for (const vb::Json& c : connectors.items()) readable.push_back(c["id"].integer());
  EXPECT_EQ(readable, (std::vector<int64_t>{91, 93}));
  EXPECT_EQ(vn4850.run({vn4850.installProbe("drm_probe"), "connector", "93", "connector", "95"}).out,
            "connector ok\nconnector ENOENT\n");
}

TEST(DisplayDevice, NewBoardChoosesHowTheDisplayStarts) {
  struct Case {
    Words options;
    bool active, connected;
    const char* firstMode;  // of HDMI-A-1, none when it has no modes
    const char* crtcMode;   // of CRTC 64 when active
  };
  const Case cases[] = {{{}, true, true, "1920x1080", "1920x1080"},
                        {{"--crtcs", "inactive"}, false, true, "1920x1080", nullptr},
                        {{"--connectors", "disconnected"}, true, false, nullptr, "1920x1080"},
                        {{"--mode", "3840x2160@30"}, true, true, "3840x2160", "3840x2160"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "default" : c.options[0]);
    vb::Board board("vn4830", c.options);
    const vb::Json d = drmInfo(board);
    for (const vb::Json& crtc : d["crtcs"].items())
      EXPECT_EQ(crtc["properties"]["ACTIVE"]["value"].integer(), c.active && crtc["id"].integer() == 64);
    const vb::Json& hdmi = withId(d["connectors"], 91);
    EXPECT_EQ(hdmi["status"].integer(), c.connected ? 1 : 2);
    ASSERT_EQ(hdmi["modes"].size() > 0, c.firstMode != nullptr);
    if (c.firstMode) {
      EXPECT_EQ(hdmi["modes"][0]["name"].text(), c.firstMode);
    }
    if (c.crtcMode) {
      EXPECT_EQ(withId(d["crtcs"], 64)["mode"]["name"].text(), c.crtcMode);
    }
  }
  vb::Board beside("vn4830");
  const std::string dir = beside.dir() + "-refused";
  const vb::Result refused = vb::runProgram({ZYM_BUILD_DIR "/vboard", "new", dir, "--chip", "vn4830", "--mode", "1024x768@60"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vboard: no connector of vn4830 offers mode 1024x768@60\n");
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// A 64 x 64 framebuffer on plane 31, whole, at the top left of CRTC 64.
Words onPrimary(const std::string& fb) {
  return {"31", "FB_ID=" + fb, "CRTC_ID=64", "SRC_W=" + s16(64), "SRC_H=" + s16(64), "CRTC_W=64", "CRTC_H=64"};
}

Words join(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(DisplayDevice, RefusesWhatAKernelRefusesAndChangesNothing) {
  const Words fb = {"fb", "a", "64", "64", "XR24"};
  const Words nv12 = {"fb", "n", "64", "64", "NV12"};
  struct Case {
    const char* what;
    Words steps;
    const char* result;  // the last line the probe prints
  };
  const Case cases[] = {
      {"a file without the atomic capability", join({{"noatomic"}, fb, {"commit", "0"}, onPrimary("$a")}), "commit EINVAL"},
      {"an unknown object", {"commit", "0", "999", "FB_ID@31=0"}, "commit ENOENT"},
      {"a property the object does not have", {"commit", "0", "64", "FB_ID@31=0"}, "commit ENOENT"},
      {"a value out of its range", join({fb, {"commit", "0"}, onPrimary("$a"), {"ZPOS=9"}}), "commit EINVAL"},
      {"an immutable property", {"commit", "0", "31", "type=0"}, "commit EINVAL"},
      {"an unknown framebuffer", join({{"commit", "0"}, onPrimary("999")}), "commit EINVAL"},
      {"a format the plane lacks", join({nv12, {"commit", "0", "43", "FB_ID=$n", "CRTC_ID=64", "SRC_W=" + s16(64),
                                               "SRC_H=" + s16(64), "CRTC_W=64", "CRTC_H=64"}}),
       "commit EINVAL"},
      {"a source outside the framebuffer", join({fb, {"commit", "0"}, onPrimary("$a"), {"SRC_X=" + s16(1)}}),
       "commit ENOSPC"},
      {"a CRTC outside the plane's mask", join({fb, {"commit", "0", "55", "FB_ID=$a", "CRTC_ID=64"}}), "commit EINVAL"},
      {"a framebuffer without a CRTC", join({fb, {"commit", "0", "31", "FB_ID=$a"}}), "commit EINVAL"},
      {"a destination beyond 2^31 - 1", join({fb, {"commit", "0"}, onPrimary("$a"), {"CRTC_X=2147483000", "CRTC_W=1000"}}),
       "commit ERANGE"},
      {"a plane on a CRTC without a mode", join({fb, {"commit", "0", "55", "FB_ID=$a", "CRTC_ID=83", "SRC_W=" + s16(64),
                                                      "SRC_H=" + s16(64), "CRTC_W=64", "CRTC_H=64"}}),
       "commit EINVAL"},
      {"a mode change without ALLOW_MODESET", {"commit", "0", "64", "ACTIVE=0"}, "commit EINVAL"},
      {"an event the board cannot send", join({fb, {"commit", "0x1"}, onPrimary("$a")}), "commit EINVAL"},
      {"a request whose last part is refused", join({fb, {"commit", "0x400", "64", "ACTIVE=0", "31", "FB_ID=$a"}}),
       "commit EINVAL"},
      {"a test-only mode change", {"commit", "0x500", "64", "ACTIVE=0"}, "commit ok"},
      {"a mode set on a framebuffer smaller than the mode", join({fb, {"setcrtc", "64", "$a", "0", "0", "91", "0"}}),
       "setcrtc ENOSPC"},
      {"a dumb buffer without height", {"fb", "z", "64", "0", "XR24"}, "fb EINVAL"},
      // The plane-state helper's checks: a source filling a destination must
      // have a size, and each kind of plane scales within its range
      // (primary and overlay up 16 times and down to 1/8, cursor 4 and 1/4).
      {"an empty source for a destination", join({fb, {"commit", "0", "37", "FB_ID=$a", "CRTC_ID=64", "SRC_W=0",
                                                       "SRC_H=" + s16(64), "CRTC_W=64", "CRTC_H=64"}}),
       "commit ERANGE"},
      {"an overlay enlarging 17 times", join({fb, {"commit", "0", "37", "FB_ID=$a", "CRTC_ID=64", "SRC_W=" + s16(4),
                                                   "SRC_H=" + s16(4), "CRTC_W=68", "CRTC_H=64"}}),
       "commit ERANGE"},
      {"a primary plane reducing to 1/9", join({fb, {"commit", "0", "31", "FB_ID=$a", "CRTC_ID=64",
                                                     "SRC_W=" + s16(64), "SRC_H=" + s16(64), "CRTC_W=7", "CRTC_H=64"}}),
       "commit ERANGE"},
      {"a cursor enlarging 5 times", join({fb, {"commit", "0", "49", "FB_ID=$a", "CRTC_ID=64", "SRC_W=" + s16(64),
                                                "SRC_H=" + s16(64), "CRTC_W=320", "CRTC_H=320"}}),
       "commit ERANGE"},
      // ... and what they take (checked only).
      {"an overlay enlarging 16 times, reducing to 1/8",
       join({fb, {"commit", "0x100", "37", "FB_ID=$a", "CRTC_ID=64", "SRC_W=" + s16(4), "SRC_H=" + s16(64), "CRTC_W=64",
                  "CRTC_H=8"}}),
       "commit ok"},
      {"a full-screen cursor plane",
       {"fb", "s", "1920", "1080", "XR24", "commit", "0x100", "49", "FB_ID=$s", "CRTC_ID=64", "SRC_W=" + s16(1920),
        "SRC_H=" + s16(1080), "CRTC_W=1920", "CRTC_H=1080"},
       "commit ok"},
      {"a cursor plane enlarging 4 times",
       join({fb, {"commit", "0x100", "49", "FB_ID=$a", "CRTC_ID=64", "SRC_W=" + s16(64), "SRC_H=" + s16(64),
                  "CRTC_W=256", "CRTC_H=256"}}),
       "commit ok"},
      {"a source turned by 90 degrees, measured turned",
       {"fb", "t", "128", "128", "XR24", "commit", "0x100", "37", "FB_ID=$t", "CRTC_ID=64", "SRC_W=" + s16(128),
        "SRC_H=" + s16(8), "CRTC_W=8", "CRTC_H=128", "rotation=2"},
       "commit ok"},
  };
  vb::Board board("vn4830");
  const std::string probe = board.installProbe("drm_probe");
  int requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Words argv = {probe};
    argv.insert(argv.end(), c.steps.begin(), c.steps.end());
    const vb::Result r = board.run(argv);
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_EQ(last, std::string(c.result) + "\n") << r.out << r.err;
    requests += std::string(c.result).rfind("fb", 0) != 0;
  }
  // Each commit and mode set left one line; nothing was changed: CRTC 64 is
  // active in its mode, no plane shows anything, no picture was written.
  std::istringstream log(board.read("/vboard/drm.log"));
  int lines = 0;
  for (std::string line; std::getline(log, line);) lines += line.find(" -> ") != std::string::npos;
  EXPECT_EQ(lines, requests) << board.read("/vboard/drm.log");
  EXPECT_NE(board.read("/vboard/drm.log").find(" -> EINVAL: ZPOS 9 of 31 is outside 0..3\n"), std::string::npos);
  const vb::Json d = drmInfo(board);
  EXPECT_EQ(withId(d["crtcs"], 64)["properties"]["ACTIVE"]["value"].integer(), 1);
  EXPECT_EQ(withId(d["crtcs"], 64)["mode"]["name"].text(), "1920x1080");
  for (const vb::Json& plane : d["planes"].items()) EXPECT_EQ(plane["fb_id"].integer(), 0) << plane["id"].integer();
  EXPECT_FALSE(board.exists("/vboard/scanout.png"));
}

TEST(DisplayDevice, StateIsTheBoardsAndAFilesFramebuffersGoWithIt) {
  vb::Board board("vn4830");
  const std::string probe = board.installProbe("drm_probe");
  auto holder = board.start({probe, "fb", "a", "64", "64", "XR24", "commit", "0", "37", "FB_ID=$a", "CRTC_ID=64",
                             "SRC_W=" + s16(64), "SRC_H=" + s16(64), "CRTC_W=64", "CRTC_H=64", "hold"});
  ASSERT_TRUE(holder->waitForLine("holding")) << holder->stop().err;
  // Another run of the same board sees the plane the holder keeps.
  const vb::Json held = drmInfo(board);
  const vb::Json& plane = withId(held["planes"], 37);
  EXPECT_EQ(plane["crtc_id"].integer(), 64);
  ASSERT_NE(plane["fb_id"].integer(), 0);
  EXPECT_EQ(plane["fb"]["width"].integer(), 64);
  const std::string fb = std::to_string(plane["fb_id"].integer());
  holder->stop();
  const vb::Json after = drmInfo(board);
  EXPECT_EQ(withId(after["planes"], 37)["fb_id"].integer(), 0);
  EXPECT_EQ(withId(after["planes"], 37)["crtc_id"].integer(), 0);
  EXPECT_EQ(withId(after["crtcs"], 64)["properties"]["ACTIVE"]["value"].integer(), 1);
  EXPECT_NE(board.read("/vboard/drm.log").find("] closed: framebuffers " + fb + " removed, planes 37 off\n"),
            std::string::npos)
      << board.read("/vboard/drm.log");
  EXPECT_EQ(board.run({"sh", "-c", "ls /vboard/drm/buffers | wc -l"}).out, "0\n");
}

// DRM master as a kernel keeps it: the first file opened is master, and
// only the master commits and sets modes; master goes by DROP_MASTER and
// SET_MASTER, or with the file that held it.
TEST(DisplayDevice, OnlyTheDrmMasterChangesWhatIsShown) {
  vb::Board board("vn4830");
  const std::string probe = board.installProbe("drm_probe");
  const Words show = join({{"fb", "a", "64", "64", "XR24", "commit", "0"}, onPrimary("$a")});
  vb::Result r = board.run(join({{probe}, show, {"open", "commit", "0"}, onPrimary("$a"),
                                 {"setcrtc", "64", "$a", "0", "0", "91", "0", "setmaster", "use", "1", "dropmaster",
                                  "dropmaster", "commit", "0"},
                                 onPrimary("$a"), {"use", "2", "setmaster", "commit", "0"}, onPrimary("$a")}));
  EXPECT_EQ(r.out,
            "fb ok\ncommit ok\ncommit EACCES\nsetcrtc EACCES\nsetmaster EBUSY\ndropmaster ok\ndropmaster EINVAL\n"
            "commit EACCES\nsetmaster ok\ncommit ok\n")
      << r.err;
  EXPECT_NE(board.read("/vboard/drm.log").find(" -> EACCES: the file is not the DRM master\n"), std::string::npos);

  // Another process holds master: this one's commits are refused until it
  // has gone. The log names each by its pid on the host.
  auto holder = board.start(join({{probe}, show, {"hold"}}));
  ASSERT_TRUE(holder->waitForLine("holding")) << holder->stop().err;
  EXPECT_EQ(board.run(join({{probe}, show})).out, "fb ok\ncommit EACCES\n");
  // The holder's process as the host sees it: the probe whose mounts are
  // this board's.
  std::vector<std::string> probes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string proc = entry.path().string();
    const std::string argv0 = board_cases::slurp(proc + "/cmdline").c_str();
    if (argv0.size() >= 9 && argv0.substr(argv0.size() - 9) == "drm_probe" &&
        board_cases::slurp(proc + "/mountinfo").find(board.dir() + "/root") != std::string::npos)
      probes.push_back(entry.path().filename());
  }
  holder->stop();
  EXPECT_EQ(board.run(join({{probe}, show})).out, "fb ok\ncommit ok\n");
  ASSERT_EQ(probes.size(), 1u);
  std::istringstream log(board.read("/vboard/drm.log"));
  std::vector<std::string> pids;
  for (std::string line; std::getline(log, line);)
    if (line.find(" commit 0x0: plane 31 ") != std::string::npos) pids.push_back(line.substr(5, line.find(']') - 5));
  ASSERT_EQ(pids.size(), 7u) << board.read("/vboard/drm.log");
  EXPECT_EQ(pids[4], probes[0]);  // the holder's commit
  EXPECT_NE(pids[5], pids[4]);
  EXPECT_NE(pids[6], pids[5]);
}

// A pixel of the picture as "R,G,B".
std::string rgb(const vb::Picture& p, uint32_t x, uint32_t y) {
  const uint8_t* c = p.at(x, y);
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Whether a pixel is within a few levels of a colour (after a YUV round trip).
bool near(const vb::Picture& p, uint32_t x, uint32_t y, int r, int g, int b) {
  const uint8_t* c = p.at(x, y);
  return std::abs(c[0] - r) <= 3 && std::abs(c[1] - g) <= 3 && std::abs(c[2] - b) <= 3;
}

// The picture of the screen while the probe, having run its steps (the
// last a commit), holds its file open.
vb::Picture shownWhileHeld(const vb::Board& board, const Words& steps) {
  auto holder = board.start(join({steps, {"hold"}}));
  const bool holding = holder->waitForLine("holding");
  vb::Picture shown = holding ? vb::readPng(board.host("/vboard/scanout.png")) : vb::Picture{};
  const vb::Result r = holder->stop();
  EXPECT_TRUE(holding) << r.err;
  EXPECT_NE(r.out.find("commit ok\nholding\n"), std::string::npos) << r.out << r.err;
  return shown;
}

TEST(DisplayDevice, ScanoutComposesPlanesInStackingOrder) {
  vb::Board board("vn4830");
  const std::string probe = board.installProbe("drm_probe");
  // The probe's picture: quadrants red, green / blue, white. Full screen in
  // NV12 on the primary plane; above it the right half of a 64 x 32 XR24
  // picture scaled to 320 x 320 at (100, 200).
  const Words primary = {"31", "FB_ID=$y", "CRTC_ID=64", "SRC_W=" + s16(1920), "SRC_H=" + s16(1080), "CRTC_W=1920",
                         "CRTC_H=1080"};
  const Words overlay = {"37", "FB_ID=$x", "CRTC_ID=64", "SRC_X=" + s16(32), "SRC_W=" + s16(32), "SRC_H=" + s16(32),
                         "CRTC_X=100", "CRTC_Y=200", "CRTC_W=320", "CRTC_H=320"};
  const Words buffers = {probe, "fb", "y", "1920", "1080", "NV12", "fb", "x", "64", "32", "XR24", "commit", "0"};
  vb::Picture p = shownWhileHeld(board, join({buffers, primary, {"ZPOS=0"}, overlay, {"ZPOS=1"}}));
  ASSERT_EQ(p.width, 1920u);
  ASSERT_EQ(p.height, 1080u);
  EXPECT_TRUE(near(p, 480, 100, 255, 0, 0)) << rgb(p, 480, 100);
  EXPECT_TRUE(near(p, 1440, 270, 0, 255, 0)) << rgb(p, 1440, 270);
  EXPECT_TRUE(near(p, 480, 810, 0, 0, 255)) << rgb(p, 480, 810);
  EXPECT_TRUE(near(p, 1440, 810, 255, 255, 255)) << rgb(p, 1440, 810);
  EXPECT_TRUE(near(p, 99, 200, 255, 0, 0)) << rgb(p, 99, 200);
  EXPECT_EQ(rgb(p, 100, 200), "0,255,0");
  EXPECT_EQ(rgb(p, 419, 359), "0,255,0");
  EXPECT_EQ(rgb(p, 100, 360), "255,255,255");
  EXPECT_EQ(rgb(p, 419, 519), "255,255,255");
  EXPECT_TRUE(near(p, 420, 519, 255, 0, 0)) << rgb(p, 420, 519);
  EXPECT_TRUE(near(p, 100, 600, 0, 0, 255)) << rgb(p, 100, 600);
  const std::string log = board.read("/vboard/drm.log");
  EXPECT_EQ(log.rfind("[pid ", 0), 0u) << log;
  EXPECT_NE(log.find("] commit 0x0: plane 31 "), std::string::npos) << log;
  EXPECT_NE(log.find("; plane 37 "), std::string::npos) << log;
  EXPECT_NE(log.find(" -> ok\n"), std::string::npos) << log;

  // The overlay beneath the primary plane is hidden.
  p = shownWhileHeld(board, join({buffers, primary, {"ZPOS=1"}, overlay, {"ZPOS=0"}}));
  ASSERT_EQ(p.width, 1920u);
  EXPECT_TRUE(near(p, 260, 280, 255, 0, 0)) << rgb(p, 260, 280);
}

}  // namespace
