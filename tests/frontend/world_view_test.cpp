// The top-down view: the camera's ground position in the window's centre, viewHeight world units
// over the window's height, +z up the screen, and a yawed camera's heading always pointing up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "frontend/world_view.h"

namespace {

using engine::Vec3;
using frontend::WorldView;

constexpr float kTolerance = 1e-3f;

// The screen fields are window pixels counted from the top-left corner with y growing downwards,
// so a point further ahead of the camera has a smaller screenY. The yaw is in degrees.
struct ViewCase {
  const char* what;
  Vec3 camera;
  float yaw, viewHeight;
  int width, height;
  Vec3 world;
  float screenX, screenY;
};

class WorldViewProjection : public ::testing::TestWithParam<ViewCase> {};

TEST_P(WorldViewProjection, WorldPointLandsOnScreen) {
  const ViewCase& c = GetParam();
  const WorldView view(c.camera, c.yaw, c.viewHeight, c.width, c.height);
  const SDL_FPoint p = view.ToScreen(c.world);
  EXPECT_NEAR(p.x, c.screenX, kTolerance);
  EXPECT_NEAR(p.y, c.screenY, kTolerance);
}

// 1280 x 720 with viewHeight 60 is 12 pixels a unit; the camera hovers at (10, 30, -20).
constexpr Vec3 kCam{10, 30, -20};

// The scale comes from the height alone: the 900 x 800 case has 800 / 40 = 20 pixels a unit, so
// (-2, 3) lands 40 left of and 60 above the centre (450, 400), at (410, 340). In the corner case,
// 53.33 units west and 30 south at 12 pixels a unit are exactly half the window, 640 and 360.
INSTANTIATE_TEST_SUITE_P(
    Frontend, WorldViewProjection,
    ::testing::Values(
        ViewCase{"camera_ground_point_is_centre", kCam, 0, 60, 1280, 720, {10, 0, -20}, 640, 360},
        ViewCase{"height_does_not_move_a_point", kCam, 0, 60, 1280, 720, {10, 55, -20}, 640, 360},
        ViewCase{"east_is_right", kCam, 0, 60, 1280, 720, {15, 0, -20}, 700, 360},
        ViewCase{"north_is_up", kCam, 0, 60, 1280, 720, {10, 0, -10}, 640, 240},
        ViewCase{"south_west_corner", kCam, 0, 60, 1280, 720, {-43.333333f, 0, -50}, 0, 720},
        ViewCase{"view_height_fills_the_window", kCam, 0, 30, 1280, 720, {10, 0, -5}, 640, 0},
        ViewCase{"other_window_shape", {0, 0, 0}, 0, 40, 900, 800, {-2, 0, 3}, 410, 340},
        ViewCase{"facing_east_east_is_up", kCam, 90, 60, 1280, 720, {15, 0, -20}, 640, 300},
        ViewCase{"facing_east_north_is_left", kCam, 90, 60, 1280, 720, {10, 0, -15}, 580, 360},
        ViewCase{"facing_south_north_is_down", kCam, 180, 60, 1280, 720, {10, 0, -15}, 640, 420},
        ViewCase{"facing_west_east_is_down", kCam, -90, 60, 1280, 720, {15, 0, -20}, 640, 420}),
    [](const auto& info) { return std::string(info.param.what); });

// Whatever the camera's heading (as the engine turns a transform), straight ahead is straight up
// the window and its right hand is the window's right.
class WorldViewHeading : public ::testing::TestWithParam<float> {};

// The directions come from the engine's own RotateYaw, so a view that turned the opposite way
// would still pass at yaw 0 but fail at 30 or 90.
TEST_P(WorldViewHeading, AheadIsUpAndRightIsRight) {
  const float yaw = GetParam();
  const WorldView view(kCam, yaw, 60, 1280, 720);
  const Vec3 ahead = engine::RotateYaw({0, 0, 1}, yaw);
  const Vec3 right = engine::RotateYaw({1, 0, 0}, yaw);

  const SDL_FPoint a = view.ToScreen(kCam + ahead * 10);
  EXPECT_NEAR(a.x, 640, kTolerance);
  EXPECT_NEAR(a.y, 360 - 120, kTolerance);
  const SDL_FPoint r = view.ToScreen(kCam + right * 5);
  EXPECT_NEAR(r.x, 640 + 60, kTolerance);
  EXPECT_NEAR(r.y, 360, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Frontend, WorldViewHeading, ::testing::Values(0.0f, 30.0f, 90.0f, 135.0f, -60.0f, 359.0f));

// Dividing the window height by a viewHeight of 0 would give an infinite scale, and -5 a negative
// one that mirrors the picture. The point lies one unit east of the camera so that the scale
// enters its position.
TEST(WorldView, CameraSeeingNothingStaysFinite) {
  for (float viewHeight : {0.0f, -5.0f}) {
    const WorldView view(kCam, 0, viewHeight, 1280, 720);
    EXPECT_TRUE(std::isfinite(view.pixelsPerUnit()) && view.pixelsPerUnit() > 0) << viewHeight;
    const SDL_FPoint p = view.ToScreen({11, 0, -20});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << viewHeight;
  }
}

TEST(WorldView, ShapeReachingIntoTheWindowIsVisible) {
  const WorldView view(kCam, 0, 60, 1280, 720);
  EXPECT_TRUE(view.Visible({640, 360}, 0));
  EXPECT_TRUE(view.Visible({-10, 360}, 12)) << "its right side pokes in from the left";
  EXPECT_FALSE(view.Visible({-10, 360}, 8));
  // Each axis is judged by itself: 1290 - 12 = 1278 and 730 - 12 = 718 are both inside, though the
  // corner is about 14.1 pixels from the centre. An exact circle test would fail here.
  EXPECT_TRUE(view.Visible({1290, 730}, 12));
  // The shape's top edge is at 740 - 19 = 721, one pixel below the window.
  EXPECT_FALSE(view.Visible({640, 740}, 19));
  EXPECT_FALSE(view.Visible({640, -30}, 20));
}

}  // namespace
