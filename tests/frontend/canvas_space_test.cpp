// The reference canvas fitted into windows of every shape: one uniform scale, centred, bars on the
// longer side, and clicks mapped back to the very canvas point that was drawn there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/ui.h"
#include "frontend/canvas_space.h"

namespace {

using engine::Vec2;
using frontend::CanvasSpace;

// Wide enough for float rounding at the window sizes used here and for the table's bar widths,
// which are given to four decimals.
constexpr float kTolerance = 1e-3f;

// The expected values follow from scale = min(width / 1280, height / 720). For 900 x 800 that is
// min(0.703, 1.111) = 0.703125; the canvas is then 720 * 0.703125 = 506.25 high, and each bar gets
// (800 - 506.25) / 2 = 146.875.
struct WindowCase {
  const char* what;
  int width, height;
  float scale;
  float barX, barY;  // the width of each side bar, the height of each top/bottom bar
};

class CanvasSpaceFit : public ::testing::TestWithParam<WindowCase> {};

// ToScreen takes rectangles, so a point goes through as one of zero size and its corner is read
// back.
Vec2 PointToScreen(const CanvasSpace& space, Vec2 p) {
  const frontend::ScreenRect r = space.ToScreen({p.x, p.y, 0, 0});
  return {r.x, r.y};
}

TEST_P(CanvasSpaceFit, WholeCanvasFitsCentred) {
  const WindowCase& c = GetParam();
  const CanvasSpace space(c.width, c.height);
  // Tighter than kTolerance because the scale is a factor: an error of 1e-3 would shift the
  // canvas's right edge by more than a pixel.
  EXPECT_NEAR(space.scale(), c.scale, 1e-5f);

  const frontend::ScreenRect all = space.ToScreen({0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
  EXPECT_NEAR(all.x, c.barX, kTolerance);
  EXPECT_NEAR(all.y, c.barY, kTolerance);
  // Bars of equal size on both sides: the canvas ends where the far bar begins.
  EXPECT_NEAR(all.x + all.w, c.width - c.barX, kTolerance);
  EXPECT_NEAR(all.y + all.h, c.height - c.barY, kTolerance);
  EXPECT_NEAR(all.w / all.h, engine::kCanvasWidth / engine::kCanvasHeight, 1e-4f) << "the canvas is not stretched";
}

TEST_P(CanvasSpaceFit, CanvasPointsLandInTheWindow) {
  const WindowCase& c = GetParam();
  const CanvasSpace space(c.width, c.height);
  const Vec2 centre = PointToScreen(space, {640, 360});
  EXPECT_NEAR(centre.x, c.width / 2.0f, kTolerance);
  EXPECT_NEAR(centre.y, c.height / 2.0f, kTolerance);
  // An off-centre point shows errors that the centre can hide. At 900 x 800 it lands at x = 320 *
  // 0.703125 = 225 and y = 146.875 + 379.6875 = 526.5625.
  const Vec2 quarter = PointToScreen(space, {320, 540});
  EXPECT_NEAR(quarter.x, c.barX + 320 * c.scale, kTolerance);
  EXPECT_NEAR(quarter.y, c.barY + 540 * c.scale, kTolerance);

  const frontend::ScreenRect button = space.ToScreen({100, 200, 160, 60});
  // Sizes are scaled without the bar offset, which belongs to the position alone.
  EXPECT_NEAR(button.w, 160 * c.scale, kTolerance);
  EXPECT_NEAR(button.h, 60 * c.scale, kTolerance);
}

TEST_P(CanvasSpaceFit, RoundTripsBothWays) {
  const WindowCase& c = GetParam();
  const CanvasSpace space(c.width, c.height);
  for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{37.5f, 611}, Vec2{1279, 1}}) {
    const Vec2 screen = PointToScreen(space, p);
    const Vec2 back = space.ToCanvas(screen.x, screen.y);
    EXPECT_NEAR(back.x, p.x, kTolerance) << p.x << "," << p.y;
    EXPECT_NEAR(back.y, p.y, kTolerance) << p.x << "," << p.y;
  }
  // In windows with bars, (0, 0) lies in a bar, so this round trip holds only if ToCanvas does not
  // clamp to the canvas.
  for (Vec2 q : {Vec2{0, 0}, Vec2{static_cast<float>(c.width), static_cast<float>(c.height)}, Vec2{123, 45}}) {
    const Vec2 canvas = space.ToCanvas(q.x, q.y);
    const Vec2 again = PointToScreen(space, canvas);
    EXPECT_NEAR(again.x, q.x, kTolerance);
    EXPECT_NEAR(again.y, q.y, kTolerance);
  }
}

TEST_P(CanvasSpaceFit, ClicksInTheBarsMissTheCanvas) {
  const WindowCase& c = GetParam();
  const CanvasSpace space(c.width, c.height);
  const Vec2 topLeft = space.ToCanvas(c.barX, c.barY);
  EXPECT_NEAR(topLeft.x, 0, kTolerance);
  EXPECT_NEAR(topLeft.y, 0, kTolerance);
  // The middle of a bar must map beyond the canvas edge. At 1920 x 800, x = 124.44 becomes (124.44
  // - 248.89) / 1.1111 = -112.
  if (c.barX > 0) {
    EXPECT_LT(space.ToCanvas(c.barX / 2, c.height / 2.0f).x, 0);
    EXPECT_GT(space.ToCanvas(c.width - c.barX / 2, c.height / 2.0f).x, engine::kCanvasWidth);
  }
  if (c.barY > 0) {
    EXPECT_LT(space.ToCanvas(c.width / 2.0f, c.barY / 2).y, 0);
    EXPECT_GT(space.ToCanvas(c.width / 2.0f, c.height - c.barY / 2).y, engine::kCanvasHeight);
  }
}

// The last argument names each instance after its what field, so those texts must be unique and
// hold just letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Frontend, CanvasSpaceFit,
    ::testing::Values(WindowCase{"reference_1280x720", 1280, 720, 1, 0, 0},
                      WindowCase{"double_2560x1440", 2560, 1440, 2, 0, 0},
                      WindowCase{"tall_900x800", 900, 800, 0.703125f, 0, 146.875f},
                      WindowCase{"wide_1920x800", 1920, 800, 10.0f / 9.0f, 248.8889f, 0},
                      WindowCase{"portrait_720x1280", 720, 1280, 0.5625f, 0, 437.5f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CanvasSpace, MinimisedWindowStaysFinite) {
  // A minimised window reports 0 x 0; a click must not turn into NaN or infinity.
  const CanvasSpace space(0, 0);
  // A scale of zero would turn the way back to the canvas into a division by zero.
  EXPECT_GT(space.scale(), 0);
  const Vec2 p = space.ToCanvas(0, 0);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  const frontend::ScreenRect r = space.ToScreen({0, 0, 1280, 720});
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h));
}

}  // namespace
