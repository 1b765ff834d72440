// Frames painted without a display, read back on regions: the world's shapes and the parking
// ring where they stand, a panel and its text, the mini-map's player arrow and the pointer to a
// far target on its edge. No picture is compared pixel for pixel.
#include "frontend/headless_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/map_view.h"
#include "engine/render/render.h"
#include "engine/ui/ui_builder.h"
#include "frontend/map_painter.h"
#include "tests/support/engine_fixture.h"

namespace frontend {
namespace {

using engine::Color;
using engine::GameObject;

int Red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xff); }
int Green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xff); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xff); }

bool Near(std::uint32_t rgb, int r, int g, int b, int tolerance = 30) {
  return std::abs(Red(rgb) - r) <= tolerance && std::abs(Green(rgb) - g) <= tolerance && std::abs(Blue(rgb) - b) <= tolerance;
}

// Whether some pixel of the region is nearly white: a light text drawn there.
bool HasLightPixel(const Picture& p, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Near(p.RgbAt(x, y), 250, 250, 250, 20)) return true;
  return false;
}

class HeadlessPictureTest : public rescue::testing::EngineTest {
 protected:
  // A camera 20 units high over the origin (36 pixels a unit at 720 high), a red parking marker
  // five units east with its ring half full, and a UI with a panel and the mini-map.
  void Build(bool withPanel) {
    engine::Scene& scene = engine.CreateScene("Picture");
    GameObject& eye = scene.CreateObject("eye");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.viewHeight = 20;
    camera.background = {0.2f, 0.5f, 0.2f, 1};
    GameObject& marker = scene.CreateObject("marker");
    marker.transform.SetPosition({5, 0, 0});
    auto& shape = marker.AddComponent<engine::ShapeRenderer>();
    shape.size = {4, 4};
    shape.color = Color::Red();
    shape.progress = 0.5f;

    GameObject& ui = engine::UiCanvas(scene, "UI");
    if (withPanel) {
      GameObject& panel = engine::UiPanel(ui, "panel", {0.5f, 0.5f}, {-300, 0}, {300, 200}, {0.1f, 0.2f, 0.8f, 1});
      engine::UiText(panel, "title", "HELLO", {0.5f, 0.5f}, {}, {280, 60}, 40);
    }
    GameObject& map = engine::UiPanel(ui, "map", {1, 0}, {-110, 110}, {200, 200}, {0.1f, 0.1f, 0.1f, 1});
    auto& view = map.AddComponent<engine::MapView>();
    view.worldRadius = 20;
    view.highestOrder = 5;
    view.showPlayer = true;
    view.showTarget = true;
    view.target = {100, 0, 0};
    Frames(1);
  }
};

TEST_F(HeadlessPictureTest, TheWorldTheRingThePanelAndTheMapStandWhereTheyShould) {
  Build(true);
  const auto picture = PaintHeadless(engine, 1280, 720);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 1280);
  // The marker, red, 5 units east of the centre (x = 640 + 5 * 36).
  EXPECT_TRUE(Near(picture->RgbAt(820, 360), 255, 0, 0)) << std::hex << picture->RgbAt(820, 360);
  // Its ring: filled clockwise from the top, so the east side is lit and the west side is not.
  EXPECT_TRUE(Near(picture->RgbAt(820 + 52, 360), 255, 214, 40)) << std::hex << picture->RgbAt(872, 360);
  EXPECT_FALSE(Near(picture->RgbAt(820 - 52, 360), 255, 214, 40)) << std::hex << picture->RgbAt(768, 360);
  // Beyond the marker, the camera's background.
  EXPECT_TRUE(Near(picture->RgbAt(1000, 600), 51, 128, 51));
  // The panel left of the centre, and its title written in it.
  EXPECT_TRUE(Near(picture->RgbAt(340, 280), 26, 51, 204)) << std::hex << picture->RgbAt(340, 280);
  EXPECT_TRUE(HasLightPixel(*picture, 200, 330, 480, 390));
  // The mini-map: the player's arrow in its middle, the far target's pointer on its east edge.
  EXPECT_TRUE(Near(picture->RgbAt(1171, 106), 40, 150, 255)) << std::hex << picture->RgbAt(1171, 106);
  EXPECT_TRUE(Near(picture->RgbAt(1260, 110), 235, 50, 40)) << std::hex << picture->RgbAt(1260, 110);
}

TEST_F(HeadlessPictureTest, WithoutThePanelTheWorldShowsThereAndNoTextIsLeft) {
  Build(false);
  const auto picture = PaintHeadless(engine, 1280, 720);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(Near(picture->RgbAt(340, 280), 51, 128, 51));
  EXPECT_FALSE(HasLightPixel(*picture, 200, 330, 480, 390));
}

TEST_F(HeadlessPictureTest, SavesPngOrBmpByTheName) {
  Build(false);
  const auto picture = PaintHeadless(engine, 320, 180);
  ASSERT_TRUE(picture);
  const auto dir = std::filesystem::temp_directory_path() / ("rescue_picture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    std::string magic;
  };
  for (const Case& c : {Case{"shot.png", "\x89PNG"}, Case{"shot.BMP", "BM"}}) {
    SCOPED_TRACE(c.name);
    const auto path = dir / c.name;
    ASSERT_TRUE(SavePicture(*picture, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::string head(c.magic.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, c.magic);
  }
  EXPECT_FALSE(SavePicture(*picture, (dir / "missing" / "shot.png").string()));
  std::filesystem::remove_all(dir);
}

// A ground box under everything shows where it lies, whether it fills the window or not.
TEST_F(HeadlessPictureTest, AGroundBoxShowsWhereItLiesAndTheBackgroundElsewhere) {
  struct Case {
    float side;
    bool cornerIsGround;
  } cases[] = {{400, true}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ground of side " << c.side);
    engine::Scene& scene = engine.CreateScene("Ground" + std::to_string(static_cast<int>(c.side)));
    GameObject& eye = scene.CreateObject("eye");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.viewHeight = 20;
    camera.depth = static_cast<int>(c.side);  // this case's camera is the main one
    camera.background = {0, 0, 1, 1};
    GameObject& ground = scene.CreateObject("ground");
    ground.transform.SetPosition({0, -1, 0});
    auto& shape = ground.AddComponent<engine::ShapeRenderer>();
    shape.size = {c.side, c.side};
    shape.color = {0.5f, 0.5f, 0.5f, 1};
    shape.order = -100;
    Frames(1);
    const auto picture = PaintHeadless(engine, 640, 360);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(picture->RgbAt(320, 180), 128, 128, 128, 4));
    EXPECT_EQ(Near(picture->RgbAt(2, 2), 128, 128, 128, 4), c.cornerIsGround);
    EXPECT_EQ(Near(picture->RgbAt(2, 2), 0, 0, 255, 4), !c.cornerIsGround);
  }
}

// The player's car (a car with an accent) throws its headlights' beams ahead of it, whichever
// way it faces, so its heading reads at a glance; the ground behind it and ahead of a traffic
// car (no accent) stays the background.
TEST_F(HeadlessPictureTest, ThePlayersCarLightsTheGroundAheadOfItAndNotBehind) {
  struct Case {
    float yaw;
    bool player;
  } cases[] = {{0, true}, {90, true}, {180, true}, {-135, true}, {0, false}, {90, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << (c.player ? ", the player's car" : ", traffic"));
    engine::Scene& scene = engine.CreateScene("Heading" + std::to_string(n));
    GameObject& eye = scene.CreateObject("eye");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.viewHeight = 20;  // 36 pixels a unit at 720 high, the origin at the centre
    camera.depth = ++n;      // this case's camera is the main one
    camera.background = {0.2f, 0.2f, 0.22f, 1};
    GameObject& car = scene.CreateObject("car");
    car.transform.SetYaw(c.yaw);
    auto& shape = car.AddComponent<engine::ShapeRenderer>();
    shape.shape = engine::Shape::Car;
    shape.size = {2, 4};
    shape.color = {0.95f, 0.95f, 0.95f, 1};
    if (c.player) shape.accent = {0.9f, 0.4f, 0.1f, 1};
    Frames(1);
    const auto picture = PaintHeadless(engine, 1280, 720);
    ASSERT_TRUE(picture);
    const engine::Vec3 forward = car.transform.forward(), right = car.transform.right();
    auto pixel = [&](float along, float across) {
      const engine::Vec3 at = forward * along + right * across;
      return picture->RgbAt(640 + static_cast<int>(std::lround(at.x * 36)), 360 - static_cast<int>(std::lround(at.z * 36)));
    };
    for (float side : {-0.6f, 0.6f}) {
      EXPECT_EQ(!Near(pixel(3.6f, side), 51, 51, 56, 12), c.player) << std::hex << pixel(3.6f, side);
      EXPECT_TRUE(Near(pixel(-3.6f, side), 51, 51, 56, 12)) << std::hex << pixel(-3.6f, side);
    }
  }
}

TEST(MapTargetSpotTest, ATargetBeyondTheEdgeIsPulledInAlongItsDirection) {
  struct Case {
    SDL_FPoint offset;
    SDL_FPoint spot;
    bool clamped;
  };
  const Case cases[] = {
      {{20, -30}, {20, -30}, false},   // inside: where it is
      {{400, 0}, {91, 0}, true},       // far east: on the east edge
      {{-200, 200}, {-91, 91}, true},  // far south-west: the corner, same direction
      {{0, -1000}, {0, -91}, true},
  };
  for (const Case& c : cases) {
    bool clamped = false;
    const SDL_FPoint at = MapTargetSpot(c.offset, 100, 100, 9, clamped);
    EXPECT_EQ(clamped, c.clamped);
    EXPECT_NEAR(at.x, c.spot.x, 0.01f);
    EXPECT_NEAR(at.y, c.spot.y, 0.01f);
  }
}

}  // namespace
}  // namespace frontend
