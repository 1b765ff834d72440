// The on-screen pads on the desktop: full only while the mouse drives and the pointer is near.
#include "frontend/pad_fade.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(PadFadeTest, FullOnlyWhileTheMouseIsNearAndInUse) {
  // The pad's right edge is at x = 100 + 120 = 220, so the second case's pointer stands kNear - 1
  // beyond it, still just within reach.
  const engine::Rect pad{100, 500, 120, 120};
  struct Case {
    const char* what;
    bool known, mouse;
    engine::Vec2 pointer;
    bool full;
  };
  // The last two cases keep the pointer on the pad and clear one flag each, so either flag alone
  // must be enough to make the pad faint.
  const Case cases[] = {
      {"pointer on the pad", true, true, {150, 550}, true},
      {"pointer just beside it", true, true, {100 + 120 + PadFade::kNear - 1, 560}, true},
      {"pointer across the screen", true, true, {900, 200}, false},
      {"keyboard drove since", true, false, {150, 550}, false},
      {"pointer left the window", false, true, {150, 550}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadFade fade;
    fade.pointerKnown = c.known;
    fade.mouseDriving = c.mouse;
    fade.pointer = c.pointer;
    EXPECT_EQ(fade.Full(pad), c.full);
  }
}

TEST(PadFadeTest, AFaintPadShrinksRoundItsCentre) {
  const PadFade fade;
  const ScreenRect full{100, 200, 100, 50};
  const ScreenRect faint = fade.Painted(full, false);
  // The centre must stay at 100 + 100 / 2 = 150 across and 200 + 50 / 2 = 225 down; the amount of
  // shrinking is left open.
  EXPECT_FLOAT_EQ(faint.x + faint.w / 2, 150);
  EXPECT_FLOAT_EQ(faint.y + faint.h / 2, 225);
  EXPECT_LT(faint.w, full.w);
  const ScreenRect same = fade.Painted(full, true);
  EXPECT_FLOAT_EQ(same.w, full.w);
}

}  // namespace
}  // namespace frontend
