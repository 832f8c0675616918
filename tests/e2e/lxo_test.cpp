// -lxo -w/-f/-c on boards with the emulated velnor display: the narrated
// search, the commits the board records, and the picture it scans out.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/lxo_board.h"
#include "harness/board.h"
#include "harness/json.h"

namespace {

using lxo_e2e::drm_log;
using lxo_e2e::hold;
using lxo_e2e::near;
using lxo_e2e::Rgb;

// 128 plus SIGTERM's 15, the status the shell reports for a job ended by that signal; compared as
// text against std::to_string of the status.
const std::string kStopped = "143";  // still waiting when stopped

// The narrated commit of one window.
std::string commit_lines(int plane, int crtc, const std::string& fb, const std::vector<int>& values) {
  // Labels for values in order: source rect, destination rect, zpos; values must hold no more than
  // these nine.
  static const char* const kLabels[] = {"  src-x", "  src-y", "  src-W", "  src-H", "  dst-x",
                                        "  dst-y", "  dst-W", "  dst-H", "   zpos"};
  // The prefix ends with a space and each label starts with spaces, so plane 31's zpos line reads
  // "    plane_id = 31    zpos = 9", the form RefusedWindows searches for.
  const std::string prefix = "    plane_id = " + std::to_string(plane) + " ";
  std::string text = ">>>>> To commit: \n" + prefix + "crtc-id = " + std::to_string(crtc) + "\n" + prefix +
                     "  fb-id = " + fb + "\n";
  for (size_t i = 0; i < values.size(); ++i) text += prefix + kLabels[i] + " = " + std::to_string(values[i]) + "\n";
  return text;
}

// The framebuffer id of the last commit of a plane, from the board's log.
std::string committed_fb(const vb::Board& board, int plane) {
  // [^;]* keeps a match inside one plane's part of a commit line, whose planes are separated by
  // ";"; the space after the number stops plane 3 from matching plane 31.
  const std::regex commit("plane " + std::to_string(plane) + " [^;]* FB_ID=([0-9]+)");
  // With no commit of the plane, "?" is returned, which no narrated fb id equals.
  std::string fb = "?";
  const std::string log = board.read("/vboard/drm.log");
  // Every match overwrites fb, so the last commit's id wins.
  for (auto it = std::sregex_iterator(log.begin(), log.end(), commit); it != std::sregex_iterator(); ++it)
    fb = (*it)[1];
  return fb;
}

// Exact whole-line match against a cleaned drm_log list.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// libdrm sends a request's properties sorted by id: the board logs them so.
const std::string kFullHdCommit =
    "commit 0x0: plane 31 SRC_X=0 SRC_Y=0 SRC_W=125829120 SRC_H=70778880 CRTC_X=0 CRTC_Y=0 CRTC_W=1920 CRTC_H=1080 "
    "FB_ID=fb CRTC_ID=64 ZPOS=0 -> ok";

// Window 0 on the active CRTC 64, a full-screen NV12 buffer: the search, one commit, and the
// scanned-out picture are all checked.
TEST(LxoCommit, ActiveCrtcShowsTheWindow) {
  vb::Board board("vn4830");
  const vb::Result r =
      hold(board, {"-lxo", "-w", "0@64:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080@NV12"});
  // The test must still be waiting when stopped, not have quit.
  EXPECT_EQ(std::to_string(r.status), kStopped);
  EXPECT_EQ(r.out, "LXOtest ..\n");
  // The narrated fb id is taken from the log, since the board hands out framebuffer ids.
  EXPECT_EQ(r.err,
            "<<<<< Want to find active CRTC: crtc_id = 64:\n"
            "<<<<< To find connector_id = 91, connection = 1\n"
            ">>>>> Find active connect_id 91\n"
            ">>>>> Find active crtc 64\n"
            "<<<<< To find win-0 from active crtc_id 64 : \n"
            "<<<<< Check plane = 31 is win-0  \n"
            ">>>>> Find active plane_id = 31 \n" +
                commit_lines(31, 64, committed_fb(board, 31), {0, 0, 1920, 1080, 0, 0, 1920, 1080, 0}));
  // SRC_W and SRC_H are 16.16 fixed point: 1920 << 16 is 125829120 and 1080 << 16 is 70778880.
  EXPECT_TRUE(has_line(drm_log(board), kFullHdCommit));

  // The seven top bars, through the NV12 round trip.
  const vb::Picture picture = lxo_e2e::scanout(board);
  // The picture is the whole 1920x1080 screen taken while the test was held.
  ASSERT_EQ(picture.width, 1920u);
  ASSERT_EQ(picture.height, 1080u);
  // Expected bar colours, left to right.
  static const Rgb kTop[] = {{192, 192, 192}, {192, 192, 0}, {0, 192, 192}, {0, 192, 0},
                             {192, 0, 192},   {192, 0, 0},   {0, 0, 192}};
  // Samples the middle of each seventh at row 360: bar 0 at x = 1920 * 1 / 14 = 137, bar 6 at 1920
  // * 13 / 14 = 1782.
  for (int i = 0; i < 7; ++i) {
    const Rgb seen = lxo_e2e::pixel(picture, 1920 * (2 * i + 1) / 14, 360);
    // Four levels of slack allow for the rounding of NV12's conversion.
    EXPECT_TRUE(near(seen, kTop[i], 4)) << "bar " << i << ": " << seen.r << "," << seen.g << "," << seen.b;
  }
}

// With the board's CRTCs off, window 0 names CRTC 83; the search passes 64, picks 83, and switches
// it on with a mode set before the plane commit.
TEST(LxoCommit, InactiveCrtcNamedByWindowZeroIsSwitchedOn) {
  vb::Board board("vn4830", {"--crtcs", "inactive"});
  // No -f: the window shows the mode-sized XB24 bars of the mode set.
  const vb::Result r = hold(board, {"-lxo", "-w", "0@83:0,0,1920,1080:0,0,1920,1080"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  const std::string search =
      "<<<<< Want to find active CRTC: crtc_id = 64:\n"
      "<<<<< Want to find active CRTC: crtc_id = 83:\n"
      "<<<<< To find connector_id = 91, connection = 1\n"
      ">>>>> Find active connect_id 91\n"
      ">>>>> Find active crtc 83\n"
      "<<<<< To find win-0 from active crtc_id 83 : \n"
      "<<<<< Check plane = 55 is win-0  \n"
      ">>>>> Find active plane_id = 55 \n";
  // Only the start of the narration is fixed; what follows the search is checked through the log.
  EXPECT_EQ(r.err.substr(0, search.size()), search);
  // No commit may be refused along the way.
  EXPECT_EQ(r.err.find("atomic: couldn't commit"), std::string::npos) << r.err;
  const std::vector<std::string> log = drm_log(board);
  ASSERT_GE(log.size(), 2u);
  // The mode set comes just before the window's commit, the last two lines of the log.
  EXPECT_EQ(log[log.size() - 2], "setcrtc crtc 83 fb fb at 0,0 mode 1920x1080@60 connectors 91 -> ok");
  EXPECT_EQ(log.back(),
            "commit 0x0: plane 55 SRC_X=0 SRC_Y=0 SRC_W=125829120 SRC_H=70778880 CRTC_X=0 CRTC_Y=0 CRTC_W=1920 "
            "CRTC_H=1080 FB_ID=fb CRTC_ID=83 ZPOS=0 -> ok");
  // XB24 bars: grey, then yellow.
  const vb::Picture picture = lxo_e2e::scanout(board);
  ASSERT_EQ(picture.width, 1920u);
  // Zero tolerance: the XB24 bars reach the screen without conversion.
  EXPECT_TRUE(near(lxo_e2e::pixel(picture, 10, 10), {192, 192, 192}, 0));
  EXPECT_TRUE(near(lxo_e2e::pixel(picture, 300, 10), {192, 192, 0}, 0));
}

// CRTC 7 matches no CRTC, so the second pass finds the connected connector 91, its encoder 90, and
// that encoder's CRTC 64, then switches CRTC 64 on.
TEST(LxoCommit, SecondPassSwitchesOnACrtcOfTheConnector) {
  vb::Board board("vn4810", {"--crtcs", "inactive"});
  const vb::Result r = hold(board, {"-lxo", "-w", "0@7:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080@NV12"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  const std::string search =
      "<<<<< Want to find active CRTC: crtc_id = 64:\n"
      "<<<<< Want to find active CRTC: crtc_id = 83:\n"
      ">>>>> Can't to find active crtc, try to find connected connector\n"
      "<<<<< To find connector_id = 91, connection = 1\n"
      ">>>>> Find active connect_id 91\n"
      ">>>>> Find encoder 90 , connector_id = 91 \n"
      "<<<<< To find active connector = 91,crtc_id = 64, encoder = 90\n"
      ">>>>> Find active crtc 64\n"
      "<<<<< To find win-0 from active crtc_id 64 : \n";
  // The narration is fixed up to the window search; the plane and commit are checked from the log.
  EXPECT_EQ(r.err.substr(0, search.size()), search);
  const std::vector<std::string> log = drm_log(board);
  ASSERT_GE(log.size(), 2u);
  // Same mode set as the CRTC 83 case, here on 64, then the full-HD commit on plane 31.
  EXPECT_EQ(log[log.size() - 2], "setcrtc crtc 64 fb fb at 0,0 mode 1920x1080@60 connectors 91 -> ok");
  EXPECT_EQ(log.back(), kFullHdCommit);
}

// All CRTCs off and all connectors disconnected: both search paths fail and the test still waits.
TEST(LxoCommit, NoUsableDisplay) {
  vb::Board board("vn4820", {"--crtcs", "inactive", "--connectors", "disconnected"});
  // Naming CRTC 64 takes the first path, which checks each connector by its connection and finds
  // none usable.
  const vb::Result r = hold(board, {"-lxo", "-w", "0@64:0,0,64,64:0,0,64,64"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  EXPECT_EQ(r.err,
            "<<<<< Want to find active CRTC: crtc_id = 64:\n"
            "<<<<< To find connector_id = 91, connection = 2\n"
            "<<<<< To find connector_id = 93, connection = 2\n"
            "failed to find usable connect\n");
  // CRTC 0 matches no CRTC, so the second path runs and fails with its own message; the same board
  // is reused.
  const vb::Result second = hold(board, {"-lxo", "-w", "0@0:0,0,64,64:0,0,64,64"});
  EXPECT_EQ(second.err,
            "<<<<< Want to find active CRTC: crtc_id = 64:\n"
            "<<<<< Want to find active CRTC: crtc_id = 83:\n"
            ">>>>> Can't to find active crtc, try to find connected connector\n"
            "<<<<< To find connector_id = 91, connection = 2\n"
            "<<<<< To find connector_id = 93, connection = 2\n"
            "failed to find connected connect\n");
}

// Windows the driver refuses: each refusal is narrated and the test keeps
// waiting.
TEST(LxoCommit, RefusedWindows) {
  // Each case adds words after "-lxo" and gives a piece of the narration and of the last log line
  // to find.
  struct Case {
    std::vector<std::string> words;
    std::string err_tail, log_tail;
  };
  // The oversized buffers: 2863311532 rows of NV12 need 1.5 times that, 4294967298 (2^32 + 2) rows
  // of 64 bytes; NV16 doubles 2147483649 to the same; 65536x65536 XR24 has rows of 65536 * 4 =
  // 262144 bytes.
  const Case kCases[] = {
      // A stacking position beyond the plane's range.
      {{"-w", "0@64:0,0,1920,1080:0,0,1920,1080#9", "-f", "1920x1080@NV12"},
       "    plane_id = 31    zpos = 9\natomic: couldn't commit new state: Invalid argument\n",
       "ZPOS=9 -> EINVAL"},
      // No plane suits window 5: the last plane, another CRTC's, is tried.
      {{"-w", "5@64:0,0,64,64:0,0,64,64", "-f", "64x64"},
       "<<<<< Check plane = 49 is win-5  \n>>>>> To commit: \n    plane_id = 73 crtc-id = 64\n",
       " -> EINVAL"},
      // -w without -f: no buffer, the commit goes without a framebuffer.
      {{"-w", "0@64:0,0,1920,1080:0,0,1920,1080"},
       "unsupported format 0x00000000\n",
       "FB_ID=0 CRTC_ID=64 ZPOS=0 -> EINVAL"},
      // An empty source cannot fill a destination.
      {{"-w", "0@64:0,0,0,64:0,0,64,64", "-f", "64x64"},
       "    plane_id = 31   src-W = 0\n",
       "-> ERANGE: plane 31 fills a 64x64 destination from an empty source"},
      // A buffer whose size does not fit a dumb buffer's 32-bit sizes
      // (2^32 + 2 rows; a height wrapped to 2 rows once made the pattern
      // run past the buffer).
      {{"-w", "0@64:0,0,64,64:0,0,64,64", "-f", "64x2863311532@NV12"},
       "buffer 64x2863311532 NV12 does not fit a dumb buffer: 4294967298 rows of 64 bytes exceed its 32-bit sizes\n",
       "FB_ID=0 CRTC_ID=64 ZPOS=0 -> EINVAL"},
      {{"-w", "0@64:0,0,64,64:0,0,64,64", "-f", "64x2147483649@NV16"},
       "buffer 64x2147483649 NV16 does not fit a dumb buffer: 4294967298 rows of 64 bytes exceed its 32-bit sizes\n",
       "FB_ID=0 CRTC_ID=64 ZPOS=0 -> EINVAL"},
      {{"-w", "0@64:0,0,64,64:0,0,64,64", "-f", "64x2863311532@YU12"},
       "buffer 64x2863311532 YU12 does not fit a dumb buffer: 4294967298 rows of 64 bytes exceed its 32-bit sizes\n",
       "FB_ID=0 CRTC_ID=64 ZPOS=0 -> EINVAL"},
      {{"-w", "0@64:0,0,64,64:0,0,64,64", "-f", "65536x65536"},
       "buffer 65536x65536 XR24 does not fit a dumb buffer: 65536 rows of 262144 bytes exceed its 32-bit sizes\n",
       "FB_ID=0 CRTC_ID=64 ZPOS=0 -> EINVAL"},
  };
  // A fresh board per case, so no case's framebuffers or planes carry into the next.
  for (const Case& c : kCases) {
    vb::Board board("vn4830");
    std::vector<std::string> words = {"-lxo"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const vb::Result r = hold(board, words);
    // The window spec labels any failure with its case.
    EXPECT_EQ(std::to_string(r.status), kStopped) << c.words[1];
    EXPECT_NE(r.err.find(c.err_tail), std::string::npos) << c.words[1] << "\n" << r.err;
    // Every case must end in a refused commit, narrated, while the test goes on waiting.
    EXPECT_NE(r.err.find("atomic: couldn't commit new state: "), std::string::npos) << c.words[1];
    const std::vector<std::string> log = drm_log(board);
    ASSERT_FALSE(log.empty());
    const std::string& last = log.back();
    // The board's refusal reason for the last commit identifies the case.
    EXPECT_NE(last.find(c.log_tail), std::string::npos) << c.words[1] << ": " << last;
  }
}

// A raw frame shorter than its buffer fills what it holds; a missing one
// gives no framebuffer.
TEST(LxoCommit, RawFrameFiles) {
  // A 64x32 XR24 buffer from a raw file holding only half of it, scaled 10 times to 640x320.
  vb::Board board("vn4830");
  std::string red_rows;
  // 64 * 16 pixels of 4 bytes: 4096 bytes, the first 16 of the buffer's 32 rows.
  for (int i = 0; i < 64 * 16; ++i) red_rows += std::string("\0\0\xff\0", 4);
  board.write("/data/half.raw", red_rows);
  const vb::Result r =
      hold(board, {"-lxo", "-w", "0@64:0,0,64,32:0,0,640,320", "-f", "64x32@XR24#/data/half.raw"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  const std::string path_line = "file path = /data/half.raw \n";
  EXPECT_EQ(r.err.substr(0, path_line.size()), path_line);
  // The buffer needs 64 * 32 * 4 = 8192 bytes; the file gives 4096.
  EXPECT_NE(r.err.find("/data/half.raw holds 4096 of the buffer's 8192 bytes: the rest is left as allocated\n"),
            std::string::npos)
      << r.err;
  const vb::Picture picture = lxo_e2e::scanout(board);
  ASSERT_EQ(picture.width, 1920u);
  // Screen row 50 comes from source row 5, filled from the file.
  EXPECT_TRUE(near(lxo_e2e::pixel(picture, 100, 50), {255, 0, 0}, 0));
  // Screen row 250 comes from source row 25, beyond the file, so it shows the buffer as allocated:
  // black.
  EXPECT_TRUE(near(lxo_e2e::pixel(picture, 100, 250), {0, 0, 0}, 0));

  // Same board, a file that is absent: no framebuffer is made, so the commit carries fb 0 and is
  // refused.
  const vb::Result missing =
      hold(board, {"-lxo", "-w", "0@64:0,0,64,32:0,0,64,32", "-f", "64x32@XR24#/data/none.raw"});
  EXPECT_EQ(missing.out, "LXOtest ..\nfopen /data/none.raw fail !!!!!!\n");
  EXPECT_NE(missing.err.find("    plane_id = 31   fb-id = 0\n"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("atomic: couldn't commit new state: Invalid argument\n"), std::string::npos);
}

// A preset scene and the board and mode it runs in; commits are the scene's plane commits in log
// order.
struct PresetCase {
  const char* chip;   // the preset
  const char* board;  // the board it runs on
  const char* mode;
  std::vector<std::string> commits;  // after the planes are cleared
};

// A cleaned log line for one plane at 0,0 on CRTC 64; source sizes are shifted into 16.16 fixed
// point.
std::string plane_commit(int plane, int src_w, int src_h, int dst_w, int dst_h, int zpos) {
  return "commit 0x0: plane " + std::to_string(plane) + " SRC_X=0 SRC_Y=0 SRC_W=" + std::to_string(src_w << 16) +
         " SRC_H=" + std::to_string(src_h << 16) + " CRTC_X=0 CRTC_Y=0 CRTC_W=" + std::to_string(dst_w) +
         " CRTC_H=" + std::to_string(dst_h) + " FB_ID=fb CRTC_ID=64 ZPOS=" + std::to_string(zpos) + " -> ok";
}

// Gtest prints a failing case as preset, board and mode.
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.chip << " on a " << c.board << " in " << c.mode; }

// One test per scene and mode, so that they run side by side.
class LxoPresets : public testing::TestWithParam<PresetCase> {};

// Runs a preset scene held on its board and checks its commits against the log's tail.
TEST_P(LxoPresets, CommitsTheScene) {
  const PresetCase& c = GetParam();
  // The board starts in the case's mode, which sets the screen size the scene fills.
  vb::Board board(c.board, {"--mode", c.mode});
  const vb::Result r = hold(board, {"-lxo", "-c", c.chip});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  EXPECT_EQ(r.out, std::string("LXOtest ..\nChip name = ") + c.chip + " \n");
  EXPECT_EQ(r.err.find("atomic: couldn't commit"), std::string::npos) << r.err;
  const std::vector<std::string> log = drm_log(board);
  // The scene's commits plus the clearing commit before them must be in the log.
  ASSERT_GE(log.size(), c.commits.size() + 1);
  // First every plane of the CRTC is taken off it, in one commit.
  const std::string& cleared = log[log.size() - c.commits.size() - 1];
  // Only the first four planes are fixed; boards with more planes list them after, so just this
  // prefix is compared.
  const std::string first_four =
      "commit 0x400: plane 31 FB_ID=0 CRTC_ID=0; plane 37 FB_ID=0 CRTC_ID=0; plane 43 FB_ID=0 CRTC_ID=0; plane 49 "
      "FB_ID=0 CRTC_ID=0";
  EXPECT_EQ(cleared.substr(0, first_four.size()), first_four);
  // The clearing commit must have been accepted.
  EXPECT_EQ(cleared.substr(cleared.size() - 6), " -> ok");
  // The log must end with exactly the scene's commits, in order.
  EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(c.commits.size()), log.end()), c.commits);
}

// Window 0 within the caps of its buffer's width, the others full screen.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LxoPresets,
    testing::Values(
        PresetCase{"vn4810", "vn4810", "1920x1080@60",
                   {plane_commit(31, 4096, 2160, 1320, 620, 0), plane_commit(37, 1920, 1080, 1920, 1080, 1)}},
        PresetCase{"vn4810", "vn4810", "3840x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 3840, 2160, 3840, 2160, 1)}},
        PresetCase{"vn4820", "vn4820", "1920x1080@60",
                   {plane_commit(31, 4096, 2160, 1320, 620, 0), plane_commit(37, 1920, 1080, 1920, 1080, 1)}},
        PresetCase{"vn4820", "vn4820", "3840x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 3840, 2160, 3840, 2160, 1)}},
        PresetCase{"vn4850", "vn4850", "1920x1080@60",
                   {plane_commit(31, 4096, 2160, 1320, 620, 0), plane_commit(37, 1920, 1080, 1920, 1080, 1)}},
        PresetCase{"vn4850", "vn4850", "3840x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 3840, 2160, 3840, 2160, 1)}},
        PresetCase{"vn4900", "vn487x", "1920x1080@60",
                   {plane_commit(31, 4096, 2160, 1320, 620, 0), plane_commit(37, 1920, 1080, 1920, 1080, 1)}},
        PresetCase{"vn4900", "vn487x", "3840x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 1920, 1080, 3840, 2160, 1)}},
        PresetCase{"vn4840", "vn4840", "1920x1080@60",
                   {plane_commit(31, 4096, 2160, 1320, 620, 0), plane_commit(37, 1920, 1080, 1920, 1080, 1),
                    plane_commit(49, 1920, 1080, 1920, 1080, 2)}},
        PresetCase{"vn4840", "vn4840", "3840x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 1920, 1080, 3840, 2160, 1),
                    plane_commit(49, 1920, 1080, 3840, 2160, 2)}},
        // The first buffer is 1920 wide: window 2 may take any primary plane.
        PresetCase{"vn4830", "vn4830", "1920x1080@60",
                   {plane_commit(37, 1920, 1080, 1080, 668, 0), plane_commit(49, 1920, 1080, 1920, 1080, 1),
                    plane_commit(31, 1920, 1080, 1920, 1080, 2)}},
        PresetCase{"vn4830", "vn4830", "3840x2160@30",
                   {plane_commit(37, 1920, 1080, 560, 668, 0), plane_commit(49, 3840, 2160, 3840, 2160, 1),
                    plane_commit(31, 3840, 2160, 3840, 2160, 2)}},
        // The scenes' extremes of scaling, within what each kind of plane
        // does: the primary plane reducing 4096 to 620, the cursor plane
        // enlarging 1920 to 4096.
        PresetCase{"vn4810", "vn4810", "720x480@60",
                   {plane_commit(31, 4096, 2160, 620, 480, 0), plane_commit(37, 720, 480, 720, 480, 1)}},
        PresetCase{"vn4840", "vn4840", "4096x2160@30",
                   {plane_commit(31, 4096, 2160, 2480, 1320, 0), plane_commit(37, 1920, 1080, 4096, 2160, 1),
                    plane_commit(49, 1920, 1080, 4096, 2160, 2)}}),
    [](const testing::TestParamInfo<PresetCase>& info) {
      // The mode's first character picks the test name: "1920x…" FullHd, "3840x…" UltraHd,
      // "4096x…" Dci4k, anything else Sd. No chip has two modes with the same name, so gtest gets
      // unique names.
      const std::string mode = info.param.mode;
      return std::string(info.param.chip) + "_" +
             (mode[0] == '1' ? "FullHd" : mode[0] == '3' ? "UltraHd" : mode[0] == '4' ? "Dci4k" : "Sd");
    });

// Bad or absent options print usage and return 0 without touching the device; this board is not
// held.
TEST(LxoCommand, UsageAndRefusedSpecifications) {
  vb::Board board("vn4810");
  const std::string usage =
      "usage: zy-m [-pwfdch]\n"
      "\nTest options:\n\n"
      "\t-p          Print lxo information\n"
      "\t-w          <win_id>@<crtc_id>:<left>,<top>,<w>,<h>:<left>,<top>,<w>,<h>[#zpos][@<format>]\n"
      "\t-f          <w>x<h>[@<format>][#<file_path>]\n"
      "\t-d          Level : Increase system bandwidth \n"
      "\t-c          Chip type : vn4810 vn4830 vn4850 vn4840 vn4820 vn4880 vn4890\n"
      "\t-h          Help \n";
  // Each case gives the words and the whole expected stdout and stderr.
  struct Case {
    std::vector<std::string> words;
    std::string out, err;
  };
  // A valid window spec, to which bad format suffixes are appended.
  const std::string win = "1@64:0,0,1920,1080:0,0,1280,720";
  // The path case is "/" plus 300 letters: 301 characters against a limit of 255.
  const Case kCases[] = {
      {{"-lxo", "-h"}, "LXOtest ..\n", usage},
      {{"-lxo", "-w", win + "@NV1"}, "LXOtest ..\n", usage},
      {{"-lxo", "-w", "1@64:0,0,1920;1080:0,0,1280,720"}, "LXOtest ..\n", usage},
      {{"-lxo", "-w", win + "@ABCD"}, "LXOtest ..\n", "unknown format ABCD\n" + usage},
      {{"-lxo", "-f", "1920*1080"}, "LXOtest ..\n", usage},
      {{"-lxo", "-f", "64x64#/" + std::string(300, 'a')},
       "LXOtest ..\n",
       "file path too long: 301 characters, at most 255\n" + usage},
      {{"-lxo", "-c", "vn4880"}, "LXOtest ..\nChip name = vn4880 \nUnknown chip type \n ", usage},
      {{"-lxo", "-w"}, "LXOtest ..\n", "zy-m: option requires an argument -- 'w'\n" + usage},
      {{"-i", "pic", "-lxo", "-p"}, "LXOtest ..\n", "zy-m: invalid option -- 'i'\n" + usage},
  };
  // The same board serves every case; they leave nothing on the device.
  for (const Case& c : kCases) {
    const vb::Result r = board.zym(c.words);
    // Each failure is labelled with the case's last word.
    EXPECT_EQ(r.status, 0) << c.words.back();
    EXPECT_EQ(r.out, c.out) << c.words.back();
    EXPECT_EQ(r.err, c.err) << c.words.back();
  }
  // The log records nothing: no device call was made.
  EXPECT_EQ(board.read("/vboard/drm.log"), "");
}

}  // namespace

namespace {

// First object in the list with the id; throws out_of_range when none, which gtest reports as a
// failure. The returned reference points into list, which must outlive it.
const vb::Json& with_id(const vb::Json& list, int64_t id) {
  for (const vb::Json& object : list.items())
    if (object["id"].integer() == id) return object;
  throw std::out_of_range("no object " + std::to_string(id));
}

// An independent client sees the planes the running test holds, and sees
// them go when it is stopped.
TEST(LxoCommit, DrmInfoSeesTheHeldPlane) {
  // Window 1 is held on plane 37 while drm_info reads the device from a second process.
  vb::Board board("vn4820");
  const vb::Result r = hold(board, {"-lxo", "-w", "1@64:0,0,640,480:100,50,640,480", "-f", "640x480@NV12"},
                            "drm_info -j >/data/held.json");
  EXPECT_EQ(std::to_string(r.status), kStopped);
  EXPECT_EQ(r.err.find("atomic: couldn't commit"), std::string::npos) << r.err;
  const vb::Json held = vb::Json::parse(board.read("/data/held.json"))["/dev/dri/card0"];
  // drm_info must show plane 37 on CRTC 64 with the committed framebuffer and geometry.
  const vb::Json& plane = with_id(held["planes"], 37);
  EXPECT_EQ(plane["crtc_id"].integer(), 64);
  EXPECT_EQ(std::to_string(plane["fb_id"].integer()), committed_fb(board, 37));
  EXPECT_EQ(plane["properties"]["CRTC_X"]["value"].integer(), 100);
  EXPECT_EQ(plane["properties"]["CRTC_Y"]["value"].integer(), 50);
  // SRC_W is 16.16 fixed point: 640 << 16.
  EXPECT_EQ(plane["properties"]["SRC_W"]["value"].integer(), 640 << 16);

  // After hold returns the run has ended, so drm_info reads the device after the test's file was
  // closed.
  const vb::Json after = vb::Json::parse(board.run({"drm_info", "-j"}).out)["/dev/dri/card0"];
  // The plane's framebuffer and CRTC are both 0 again.
  EXPECT_EQ(with_id(after["planes"], 37)["fb_id"].integer(), 0);
  EXPECT_EQ(with_id(after["planes"], 37)["crtc_id"].integer(), 0);
  const std::string log = board.read("/vboard/drm.log");
  // The log records the close: framebuffers removed, plane 37 off.
  EXPECT_NE(log.find("] closed: framebuffers "), std::string::npos) << log;
  EXPECT_NE(log.find(" removed, planes 37 off\n"), std::string::npos) << log;
}

// As with a kernel, the planes of a stopped test go when the last process
// holding its device file has gone: by the time its run has returned, the
// screen is black and the log says so.
TEST(LxoCommit, PlanesGoOffWhenTheRunEnds) {
  // A full-screen window held, then stopped; the close must already have turned its plane off.
  vb::Board board("vn4830");
  const vb::Result r = hold(board, {"-lxo", "-w", "0@64:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080@NV12"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  const std::string log = board.read("/vboard/drm.log");
  // Searching back from the second-to-last character skips the final newline, so this is the last
  // line; the log must end with "\n".
  const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
  EXPECT_NE(last.find("] closed: framebuffers "), std::string::npos) << log;
  EXPECT_NE(last.find(" removed, planes 31 off\n"), std::string::npos) << log;
  // Reads the live scanout, not the picture saved while held, to see the screen after the run
  // ended.
  const vb::Picture picture = vb::readPng(board.host("/vboard/scanout.png"));
  // Nine points across the screen must all be black.
  for (uint32_t x : {10u, 960u, 1910u})
    for (uint32_t y : {10u, 540u, 1070u}) EXPECT_TRUE(near(lxo_e2e::pixel(picture, x, y), {0, 0, 0}, 0)) << x << "," << y;
}

// A kernel lets only the DRM master commit: a second test started beside a
// running one has its commits refused and cannot take its plane.
TEST(LxoCommit, ASecondTestCannotTakeTheRunningTestsPlanes) {
  // The first test holds window 0 on plane 31; the second, started beside it, wants window 1 as a
  // 960x540 window.
  vb::Board board("vn4830");
  const vb::Result r = lxo_e2e::hold_beside(board, {"-lxo", "-w", "0@64:0,0,1920,1080:0,0,1920,1080", "-f", "1920x1080"},
                                            {"-lxo", "-w", "1@64:0,0,1920,1080:0,0,960,540", "-f", "1920x1080"});
  EXPECT_EQ(std::to_string(r.status), kStopped);
  // The second test still finds its plane; only its commit is refused.
  EXPECT_NE(r.err.find(">>>>> Find active plane_id = 37 \n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("atomic: couldn't commit new state: Permission denied\n"), std::string::npos) << r.err;
  const std::vector<std::string> log = drm_log(board);
  // Exactly two log lines: the first test's accepted commit and the second's refused one.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], kFullHdCommit);
  EXPECT_EQ(log[1],
            "commit 0x0: plane 37 SRC_X=0 SRC_Y=0 SRC_W=125829120 SRC_H=70778880 CRTC_X=0 CRTC_Y=0 CRTC_W=960 "
            "CRTC_H=540 FB_ID=fb CRTC_ID=64 ZPOS=0 -> EACCES: the file is not the DRM master");
}

}  // namespace
