/*
 * Flies the helicopter on the virtual clock and checks when it obeys its controls, how it moves
 * and stops, and which walls hold it. Whether it flies hangs on its control canvas being shown, so
 * Spawn sets that first and the tests then steer through axes, keys or the canvas's own buttons.
 * After a run of frames they read position, yaw and speed from the helicopter's transform and
 * body. The last test pins times and distances within narrow bands.
 */
#include "kits/heli/heli_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "kits/common/ground_math.h"
#include "kits/heli/heli_controls.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class HeliControllerTest : public KitsTest {
 protected:
  // Builds a fresh scene each time and repoints both members at it, so a test may call this
  // repeatedly. A negative layer means no wall; otherwise the wall is centred at z = 20 and 4
  // deep, filling z from 18 to 22.
  void Spawn(bool flying, int wallLayer = -1) {
    engine.CreateScene("Heli", [&](engine::Scene& s) {
      if (wallLayer >= 0) AddBuilding(s, {0, 0, 20}, {30, 10, 4}, wallLayer);
      heli = &AddHeli(s, {}, 0, flying);
      canvas = engine.FindPath("heliCanvas");
    });
  }
  Vec3 Position() const { return heli->transform.position(); }
  float Speed() const { return Length2(heli->GetComponent<engine::Rigidbody>()->velocity()); }
  engine::GameObject* heli = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST_F(HeliControllerTest, StaysPutWhileItsCanvasIsHidden) {
  Spawn(false);
  Hold(1, 1);
  RunSeconds(2);
  EXPECT_NEAR(engine::GroundDistance(Position(), {}), 0, 0.01f);
  EXPECT_NEAR(heli->transform.yaw(), 0, 0.01f);
  EXPECT_FALSE(heli->GetComponent<HeliController>()->IsFlying());
}

TEST_F(HeliControllerTest, FliesAlongItsHeadingOnceTheCanvasIsShown) {
  Spawn(false);
  // The stick is already held while the canvas is hidden, so showing the canvas must be enough to
  // start the flight, with no new press.
  Hold(0, 1);
  RunSeconds(1);
  canvas->SetActive(true);
  RunSeconds(3);
  EXPECT_GT(Position().z, 20);
  EXPECT_NEAR(Position().x, 0, 0.01f);
  Hold(1, 0);
  RunSeconds(1);
  EXPECT_NEAR(heli->transform.yaw(), 90, 5);  // 90 degrees per second at full Horizontal
}

TEST_F(HeliControllerTest, LettingGoOfTheStickSettlesIntoAHover) {
  Spawn(true);
  Hold(0, 1);
  RunSeconds(3);
  // The helicopter must really be moving first, or coming to a hover would prove nothing.
  ASSERT_GT(Speed(), 15);
  Hold(0, 0);
  RunSeconds(4);
  EXPECT_LT(Speed(), 0.05f);
  const Vec3 hover = Position();
  RunSeconds(1);
  // Stricter than the speed check: a creep of 0.04 a second would pass that one but drift 0.04
  // here, over the 0.01 allowed.
  EXPECT_NEAR(engine::GroundDistance(hover, Position()), 0, 0.01f);
}

TEST_F(HeliControllerTest, PassesOverBuildingsButNotOverOtherWalls) {
  struct Case {
    int layer;
    bool passes;
  } cases[] = {{layers::Buildings, true}, {layers::Default, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "wall on layer " << k.layer);
    // Both cases meet the same wall with the same input; the layer is the only difference.
    Spawn(true, k.layer);
    Hold(0, 1);
    RunSeconds(4);
    if (k.passes) {
      // The wall's far face is at 22, so reaching 40 means it was crossed.
      EXPECT_GT(Position().z, 40);
    } else {
      EXPECT_LT(Position().z, 18);  // the wall's near face is at 18 and the rotor reach is 2.5
    }
  }
}

TEST_F(HeliControllerTest, TheCanvasButtonsFlyIt) {
  engine.CreateScene("Heli", [&](engine::Scene&) {});
  engine::GameObject& controls = BuildHeliControls(nullptr, "heliCanvas");
  engine::GameObject& h = engine.Instantiate("Heli", [&](engine::GameObject& o) {
    // The helicopter joins a scene that is already made, and is given its canvas while it is being
    // set up.
    HeliController::AddTo(o).controlCanvas = &controls;
  });
  for (const char* name : {"Forward", "Back", "TurnLeft", "TurnRight"})
    EXPECT_NE(controls.FindChild(name), nullptr) << name;
  controls.FindChild("Forward")->GetComponent<engine::HoldButton>()->SetHeld(true);
  controls.FindChild("TurnRight")->GetComponent<engine::HoldButton>()->SetHeld(true);
  RunSeconds(1);
  EXPECT_GT(h.transform.yaw(), 45);
  // Turning while flying bends the path, so the distance from the origin is measured instead of z
  // alone.
  EXPECT_GT(Length2(h.transform.position()), 3);
}

}  // namespace
}  // namespace kits::testing

namespace kits::testing {
namespace {

// The helicopter already flies the way players like; these are its figures, with the keys a
// player presses, so that work on the other vehicles cannot change them unnoticed.
TEST_F(HeliControllerTest, HoldsItsHandlingFigures) {
  using engine::Key;
  // Tests the condition before each frame, so one that already holds gives 0. Running past the
  // limit gives -1, which falls outside every band checked below.
  auto until = [&](auto done, double limit) {
    for (double t = 0; t <= limit; t += kFrame) {
      if (done()) return t;
      Frames(1);
    }
    // Written as a double because both returns of the lambda must deduce the same type as t.
    return -1.0;
  };
  Spawn(true);
  HeliController& h = *heli->GetComponent<HeliController>();
  engine::Input::SetKey(Key::Up, true);
  EXPECT_NEAR(until([&] { return Speed() >= 0.8f * h.maxSpeed; }, 5), 0.65, 0.05) << "seconds to 80 % of the top speed";
  RunSeconds(3);
  EXPECT_NEAR(Speed(), h.maxSpeed, 0.1f);
  engine::Input::SetKey(Key::Up, false);

  struct Case {
    const char* what;
    Key key;  // held from top speed; Count for none
    double seconds;   // to a hover
    float distance;   // flown meanwhile
  } cases[] = {
      {"letting go", Key::Count, 3.0, 9.8f},
      {"Space", Key::Space, 1.0, 3.2f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from a new helicopter, so neither speed nor position carries over from the
    // one before.
    Spawn(true);
    engine::Input::SetKey(Key::Up, true);
    RunSeconds(4);
    engine::Input::SetKey(Key::Up, false);
    if (k.key != Key::Count) engine::Input::SetKey(k.key, true);
    // Taken as the keys change, before any frame runs, so the distance includes whatever is flown
    // before the controller reacts.
    const Vec3 from = Position();
    const double stop = until([&] { return Speed() < 0.05f; }, 10);
    if (k.key != Key::Count) engine::Input::SetKey(k.key, false);
    // The band is a tenth either way: for letting go, 2.7 to 3.3 seconds and 8.82 to 10.78 units.
    EXPECT_NEAR(stop, k.seconds, 0.1 * k.seconds);
    EXPECT_NEAR(engine::GroundDistance(from, Position()), k.distance, 0.1f * k.distance);
  }

  Spawn(true);
  engine::Input::SetKey(Key::Right, true);
  RunSeconds(1);
  engine::Input::SetKey(Key::Right, false);
  // 90 degrees a second, less the frame the key takes to reach the controller.
  EXPECT_NEAR(DeltaAngle(0, heli->transform.yaw()), 87, 2) << "degrees turned in a second on the spot";
}

}  // namespace
}  // namespace kits::testing
