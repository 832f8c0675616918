// Which plane suits a window, the chip scenes' window-0 size, and how
// committed values are narrated.
#include <gtest/gtest.h>

#include "lxo/plane_rules.h"

namespace {

// Each case gives the window, the plane's traits, whether any primary plane exists, and the
// expected verdict.
TEST(LxoPlaneRules, PlaneForEachWindow) {
  struct Case {
    uint32_t win_id;
    PlaneTraits plane;
    bool any_primary;
    bool suits;
  };
  // By these cases window 0 takes a primary plane whose lists_nv is set, or, when some primary
  // exists, one whose third trait is set. Window 1 takes an overlay with lists_nv set, window 2 an
  // overlay without it, and window 3 any cursor. Window 4 and kind 7 take none.
  static const Case kCases[] = {
      {0, {kPrimary, true, true}, false, true},
      {0, {kPrimary, false, true}, false, false},
      {0, {kPrimary, false, true}, true, true},
      {0, {kPrimary, false, false}, true, false},
      {0, {kOverlay, true, true}, false, false},
      {1, {kOverlay, true, true}, false, true},
      {1, {kOverlay, false, true}, false, false},
      {1, {kPrimary, true, true}, false, false},
      {2, {kOverlay, false, true}, false, true},
      {2, {kOverlay, false, false}, false, true},
      {2, {kOverlay, true, true}, false, false},
      {2, {kCursor, false, true}, false, false},
      {3, {kCursor, false, true}, false, true},
      {3, {kCursor, false, false}, false, true},
      {3, {kOverlay, false, true}, false, false},
      {4, {kCursor, true, true}, true, false},
      {0, {7, true, true}, true, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(plane_suits_window(c.win_id, c.plane, c.any_primary), c.suits)
        << "win " << c.win_id << " kind " << c.plane.kind << " nv " << c.plane.lists_nv;
  }
}

TEST(LxoPlaneRules, PresetWindowZeroSize) {
  struct Case {
    uint32_t buffer_width, hdisplay, vdisplay, width, height;
  };
  // Some worked pairs: a 4096-wide buffer on 1920x1080 gives 1320x620, and a 1920-wide one gives
  // 1080x668. Buffer widths 1280 and 0 give 0x0, even on 1920x1080.
  static const Case kCases[] = {
      {4096, 1920, 1080, 1320, 620},  {1920, 1920, 1080, 1080, 668}, {4096, 3840, 2160, 2480, 1320},
      {4096, 4096, 2160, 2480, 1320}, {4096, 2160, 1081, 1320, 1081}, {4096, 1080, 720, 620, 620},
      {4096, 720, 480, 620, 480},     {1920, 960, 540, 560, 320},    {1920, 1280, 720, 1080, 668},
      {1920, 3840, 2160, 560, 668},   {1280, 1920, 1080, 0, 0},      {0, 1920, 1080, 0, 0},
  };
  for (const Case& c : kCases) {
    const Size size = preset_window0_size(c.buffer_width, c.hdisplay, c.vdisplay);
    EXPECT_EQ(size.width, c.width) << c.buffer_width << " on " << c.hdisplay << "x" << c.vdisplay;
    EXPECT_EQ(size.height, c.height) << c.buffer_width << " on " << c.hdisplay << "x" << c.vdisplay;
  }
}

// Values below 32768 pass unchanged. From 32768 up the value is taken as 16.16 fixed point and its
// top 16 bits are shown, so 32768 shows 0 and 1920 << 16 shows 1920.
TEST(LxoPlaneRules, ShownValues) {
  EXPECT_EQ(shown_value(0), 0);
  EXPECT_EQ(shown_value(1920), 1920);
  EXPECT_EQ(shown_value(32767), 32767);
  EXPECT_EQ(shown_value(32768), 0);
  EXPECT_EQ(shown_value(1920u << 16), 1920);
  EXPECT_EQ(shown_value(65535u << 16), 65535);
}

}  // namespace
