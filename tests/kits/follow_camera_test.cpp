/*
 * Runs a follow camera over a car in small scenes and checks where it comes to rest: straight
 * above a still car, ahead of a moving one, and shifted aside when a HUD piece would hide the car
 * or the goal. Each test builds its scene, lets frames pass, then compares positions, either in
 * the world or, through CanvasPoint, against the canvas rects of the HUD. The camera learns of the
 * HUD through the coveredBy list of the Camera beside it. The last suite runs one test body for
 * several HUD changes, comparing where the car shows before and after each.
 */
#include "kits/camera/follow_camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/banner_band.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "kits/car/car_controller.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class FollowCameraTest : public KitsTest {};

TEST_F(FollowCameraTest, StaysAboveTheCarAndLeadsItWhenMoving) {
  engine::GameObject* car = nullptr;
  FollowCamera* cam = nullptr;
  engine.CreateScene("Cam", [&](engine::Scene& s) {
    car = &AddCar(s, {10, 0, 10}, 0);
    engine::GameObject& c = s.CreateObject("rcCamera");
    c.AddComponent<engine::Camera>();
    cam = &c.AddComponent<FollowCamera>();
    cam->target = car;
    cam->height = 25;
  });
  // No frame has run yet and the camera object was never placed, so this exact position, the car's
  // x and z at the set height of 25, can only come from the snap.
  EXPECT_EQ(cam->transform().position(), (Vec3{10, 25, 10})) << "snaps on enabling";
  Hold(0, 1);
  RunSeconds(3);
  const Vec3 c = cam->transform().position();
  const Vec3 t = car->transform.position();
  EXPECT_NEAR(c.y, 25, 0.01f);
  EXPECT_NEAR(c.x, t.x, 0.01f);
  EXPECT_GT(c.z, t.z + 1) << "looks ahead of a moving car";
  // The lead grows with the drive but is bounded by maxLookAhead; the hundredth on top is
  // tolerance.
  EXPECT_LT(c.z, t.z + cam->maxLookAhead + 0.01f);
  Hold(0, 0);
  car->GetComponent<CarController>()->canControl = false;
  // Ten seconds cover both the car's coming to rest and the fading of the lead. The check compares
  // with where the car ended up, not with where it was let go.
  RunSeconds(10);
  EXPECT_NEAR(cam->transform().position().z, car->transform.position().z, 0.05f) << "settles over a parked car";
}

}  // namespace
}  // namespace kits::testing

namespace kits::testing {
namespace {

// A HUD over the view like the game's: a top bar with the hint line, a map in the top right
// corner, pads in the bottom corners. Wherever the goal stands in view, and the car anywhere in
// its lane, neither ends up under any of them.
TEST_F(FollowCameraTest, KeepsTheCarAndAGoalInViewClearOfTheHud) {
  engine::GameObject* car = nullptr;
  engine::GameObject* goal = nullptr;
  FollowCamera* cam = nullptr;
  std::vector<engine::GameObject*> hud;
  engine.CreateScene("Hud", [&](engine::Scene& s) {
    // Control is off and the car stays at the origin, so only the goal differs from one grid point
    // to the next.
    car = &AddCar(s, {}, 0, false);
    goal = &s.CreateObject("goal");
    goal->tag = "CheckPoint";
    engine::GameObject& c = s.CreateObject("rcCamera");
    c.AddComponent<engine::Camera>().viewHeight = 70;
    cam = &c.AddComponent<FollowCamera>();
    cam->target = car;
    cam->goalTag = "CheckPoint";
    struct Box {
      const char* name;
      // The anchor is a fraction of the canvas with y running down, and the offset leads from
      // there to the piece's centre. The bar, centred 80 below the top edge and 160 high, thus
      // covers y from 0 to 160.
      engine::Vec2 anchor, at, size;
    } boxes[] = {{"bar", {0.5f, 0}, {0, 80}, {1280, 160}},
                 {"map", {1, 0}, {-110, 190}, {200, 200}},
                 {"leftPads", {0, 1}, {170, -100}, {340, 120}},
                 {"rightPads", {1, 1}, {-170, -100}, {340, 120}}};
    engine::GameObject& canvas = s.CreateObject("UI");
    canvas.AddComponent<engine::Canvas>();
    engine::UiPlace(canvas, {0.5f, 0.5f}, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
    for (const Box& b : boxes) {
      engine::GameObject& o = canvas.CreateChild(b.name);
      engine::UiPlace(o, b.anchor, b.at, b.size);
      hud.push_back(&o);
      cam->gameObject().GetComponent<engine::Camera>()->coveredBy.push_back(&o);
    }
  });
  // Gives the name of the first HUD piece lying over a world point, so a failed check prints which
  // piece was in the way. It uses the camera's position at the moment of the call.
  auto covered = [&](Vec3 world) {
    const engine::Vec2 p = cam->CanvasPoint(world, cam->transform().position());
    for (engine::GameObject* o : hud)
      if (o->GetComponent<engine::RectTransform>()->CanvasRect().Contains(p)) return std::string(o->name);
    return std::string();
  };
  int inView = 0;
  // 21 values of x by 18 of z make 378 goal positions.
  for (float x = -60; x <= 60; x += 6)
    for (float z = -34; z <= 34; z += 4) {
      SCOPED_TRACE(::testing::Message() << "goal at " << x << "," << z);
      goal->transform.SetPosition({x, 0, z});
      // Putting the camera back over the car keeps one goal's shift from carrying into the next;
      // the half second is the time it has to move clear.
      cam->transform().SetPosition({0, cam->height, 0});
      RunSeconds(0.5);
      const engine::Vec2 p = cam->CanvasPoint(goal->transform.position(), cam->transform().position());
      // Visibility is judged after the camera has moved. A goal outside the canvas is not held
      // against the HUD, while the car is checked at every grid point.
      const bool shows = p.x >= 0 && p.y >= 0 && p.x <= engine::kCanvasWidth && p.y <= engine::kCanvasHeight;
      inView += shows;
      if (shows) {
        EXPECT_EQ(covered(goal->transform.position()), "") << "the goal";
      }
      EXPECT_EQ(covered(car->transform.position()), "") << "the car";
    }
  // Guards against an empty pass: if the goal were hardly ever in view, the goal check above would
  // hardly ever run.
  EXPECT_GT(inView, 150) << "most of the grid is in view, and kept there";

  // With the HUD gone the view is the car's again.
  for (engine::GameObject* o : hud) o->SetActive(false);
  // The goal still stands 30 units ahead and the hidden pieces are still in coveredBy, so the
  // camera has to ignore inactive pieces to settle back over the car.
  goal->transform.SetPosition({0, 0, 30});
  RunSeconds(3);
  EXPECT_NEAR(cam->transform().position().z, 0, 0.05f);
}

}  // namespace
}  // namespace kits::testing

namespace kits::testing {
namespace {

// The camera reads the HUD's rects every frame; after each change to the HUD it must keep the
// car clear of where the pieces are now, not of where they were. Every change below puts a
// piece over the middle of the view, where the car shows when nothing is in the way.
struct HudChange {
  // Doubles as the test's name suffix, so it must be unique in the list and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* what;
  std::function<void(engine::GameObject& piece, engine::GameObject& frame)> change;
  // GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
  // struct.
  friend void PrintTo(const HudChange& c, std::ostream* os) { *os << c.what; }
};

class FollowCameraHudChange : public KitsTest, public ::testing::WithParamInterface<HudChange> {};

TEST_P(FollowCameraHudChange, KeepsTheCarClearOfThePiecesAsTheyAreNow) {
  engine::GameObject* car = nullptr;
  engine::GameObject *piece = nullptr, *frame = nullptr;
  FollowCamera* cam = nullptr;
  engine.CreateScene("Hud", [&](engine::Scene& s) {
    car = &AddCar(s, {}, 0, false);
    engine::GameObject& c = s.CreateObject("rcCamera");
    auto& camera = c.AddComponent<engine::Camera>();
    camera.viewHeight = 70;
    cam = &c.AddComponent<FollowCamera>();
    cam->target = car;
    engine::GameObject& canvas = s.CreateObject("UI");
    canvas.AddComponent<engine::Canvas>();
    engine::UiPlace(canvas, {0.5f, 0.5f}, {}, {engine::kCanvasWidth, engine::kCanvasHeight});
    frame = &canvas.CreateChild("frame");
    engine::UiPlace(*frame, {0, 0}, {200, 150}, {400, 300});
    piece = &frame->CreateChild("piece");
    // Centred at (60, 40) from the frame's top left corner, which is also the canvas's, the piece
    // covers x 10 to 110 and y 10 to 70, well away from the middle.
    engine::UiPlace(*piece, {0, 0}, {60, 40}, {100, 60});
    camera.coveredBy.push_back(piece);
  });
  auto shownAt = [&] { return cam->CanvasPoint(car->transform.position(), cam->transform().position()); };
  Frames(2);
  const engine::Vec2 before = shownAt();
  EXPECT_FALSE(piece->GetComponent<engine::RectTransform>()->FreshCanvasRect().Contains(before));

  GetParam().change(*piece, *frame);
  // A single frame is all the camera gets, so a rect remembered from the frame before would show
  // up as a failure.
  Frames(1);
  const engine::Vec2 p = shownAt();
  const engine::Rect now = piece->GetComponent<engine::RectTransform>()->FreshCanvasRect();
  EXPECT_TRUE(now.Contains(before)) << "the change covers where the car showed";
  EXPECT_FALSE(now.Contains(p)) << "the car shows at " << p.x << "," << p.y;
  // The band is set through a static call, not on an object of the scene, so it is cleared for the
  // next case. The checks above are EXPECTs, which lets this line run even when one fails.
  engine::BannerBand::Set(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, FollowCameraHudChange,
    ::testing::Values(
        HudChange{"piece_moved", [](engine::GameObject& piece, engine::GameObject&) {
                    // The frame's top left corner is at (0, 0), so this puts the piece's centre at
                    // (640, 360), the middle of the canvas.
                    piece.GetComponent<engine::RectTransform>()->anchoredPosition = {640, 360};
                  }},
        HudChange{"piece_resized", [](engine::GameObject& piece, engine::GameObject&) {
                    // The centre stays at (60, 40); half of 1400 by 800 reaches to x 760 and y
                    // 440, past the middle.
                    piece.GetComponent<engine::RectTransform>()->size = {1400, 800};
                  }},
        HudChange{"piece_anchored", [](engine::GameObject& piece, engine::GameObject&) {
                    auto* r = piece.GetComponent<engine::RectTransform>();
                    // The anchor becomes the frame's bottom right corner, (400, 300), and adding
                    // (240, 60) gives (640, 360) again.
                    r->anchor = {1, 1};
                    r->anchoredPosition = {240, 60};
                  }},
        HudChange{"parent_moved", [](engine::GameObject&, engine::GameObject& frame) {
                    // Only the parent moves: its top left corner goes to (780 - 200, 470 - 150) =
                    // (580, 320), and the piece's own (60, 40) lands on (640, 360).
                    frame.GetComponent<engine::RectTransform>()->anchoredPosition = {780, 470};
                  }},
        HudChange{"hidden_moved_and_shown", [](engine::GameObject& piece, engine::GameObject&) {
                    // All three steps fall between two frames, so the camera next sees an active
                    // piece whose place alone has changed.
                    piece.SetActive(false);
                    piece.GetComponent<engine::RectTransform>()->anchoredPosition = {640, 360};
                    piece.SetActive(true);
                  }},
        HudChange{"banner_band_and_a_move", [](engine::GameObject& piece, engine::GameObject&) {
                    engine::BannerBand::Set(engine::BannerSlot{engine::BandEdge::Top, engine::BandAlign::Centre, 300, 250});
                    piece.GetComponent<engine::RectTransform>()->size = {1600, 1000};
                  }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kits::testing
