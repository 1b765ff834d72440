#include "kits/car/car_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui.h"
#include "kits/car/car_controls.h"
#include "kits/common/ground_math.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class CarControllerTest : public KitsTest {
 protected:
  CarController& Spawn(Vec3 at = {}, float yaw = 0, bool canControl = true) {
    engine.CreateScene("Car", [&](engine::Scene& s) { car = &AddCar(s, at, yaw, canControl); });
    return *car->GetComponent<CarController>();
  }
  Vec3 Position() const { return car->transform.position(); }
  engine::GameObject* car = nullptr;
};

TEST_F(CarControllerTest, FullThrottleAcceleratesForwardUpToTheTopSpeed) {
  CarController& c = Spawn();
  Hold(0, 1);
  RunSeconds(1);
  const float afterOne = c.ForwardSpeed();
  EXPECT_NEAR(afterOne, c.acceleration, 1.0f);
  EXPECT_GT(Position().z, 3);
  EXPECT_NEAR(Position().x, 0, 0.01f);
  RunSeconds(4);
  EXPECT_NEAR(c.ForwardSpeed(), c.maxSpeed, 0.05f);
  EXPECT_LE(c.ForwardSpeed(), c.maxSpeed + 0.01f);
}

TEST_F(CarControllerTest, SteeringTurnsTheCarTowardsTheHeldSide) {
  struct Case {
    float steer;
    float throttle;
    int yawSign;  // clockwise from above is positive
    int xSign;
  } cases[] = {
      {1, 1, +1, +1},    // right while driving forward
      {-1, 1, -1, -1},   // left while driving forward
      {1, -1, -1, +1},   // right while reversing: the nose swings left, the car backs off to the right
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "steer " << k.steer << " throttle " << k.throttle);
    Spawn();
    Hold(k.steer, k.throttle);
    RunSeconds(0.6);  // short of half a turn, so the sign of the yaw tells the side
    const float yaw = DeltaAngle(0, car->transform.yaw());
    EXPECT_GT(yaw * k.yawSign, 5);
    EXPECT_GT(Position().x * k.xSign, 0.2f);
  }
}

TEST_F(CarControllerTest, StandingStillTheWheelsDoNotTurnTheCar) {
  Spawn();
  Hold(1, 0);
  RunSeconds(1);
  EXPECT_NEAR(car->transform.yaw(), 0, 0.01f);
}

TEST_F(CarControllerTest, WithoutControlItIgnoresTheAxes) {
  CarController& c = Spawn({5, 0, 5}, 90, false);
  Hold(1, 1);
  RunSeconds(2);
  EXPECT_NEAR(Position().x, 5, 0.01f);
  EXPECT_NEAR(Position().z, 5, 0.01f);
  EXPECT_NEAR(car->transform.yaw(), 90, 0.01f);
  EXPECT_EQ(c.throttleInput(), 0);
}

TEST_F(CarControllerTest, LosingControlAtSpeedRollsToAStop) {
  CarController& c = Spawn();
  Hold(0, 1);
  RunSeconds(2);
  ASSERT_GT(c.ForwardSpeed(), 10);
  c.canControl = false;
  RunSeconds(1);
  const float rolling = c.ForwardSpeed();
  EXPECT_GT(rolling, 5);  // coasting, not slammed to a halt
  EXPECT_LT(rolling, 16);
  RunSeconds(8);
  EXPECT_NEAR(c.ForwardSpeed(), 0, 0.01f);
  const Vec3 stopped = Position();
  RunSeconds(1);
  EXPECT_NEAR(engine::GroundDistance(stopped, Position()), 0, 0.01f);
}

TEST_F(CarControllerTest, BrakeStopsTheCarThenReversesSlowly) {
  CarController& c = Spawn();
  Hold(0, 1);
  RunSeconds(2);
  Hold(0, -1);
  RunSeconds(1.0);
  EXPECT_LT(c.ForwardSpeed(), 0.6f);  // 18 m/s of brake in one second wipes out ~18 m/s
  RunSeconds(3);
  EXPECT_LT(c.ForwardSpeed(), -1);
  EXPECT_GE(c.ForwardSpeed(), -c.maxReverseSpeed - 0.01f);
}

TEST_F(CarControllerTest, GripTakesOutSidewaysSliding) {
  CarController& c = Spawn();
  Frames(1);
  car->GetComponent<engine::Rigidbody>()->SetVelocity({8, 0, 0});
  Frames(3);
  EXPECT_LT(std::abs(car->GetComponent<engine::Rigidbody>()->velocity().x), 0.05f);
  EXPECT_NEAR(c.ForwardSpeed(), 0, 0.1f);
}

TEST_F(CarControllerTest, ABuildingStopsTheCar) {
  engine.CreateScene("Wall", [&](engine::Scene& s) {
    AddBuilding(s, {0, 0, 20}, {10, 4, 2});
    car = &AddCar(s, {}, 0);
  });
  Hold(0, 1);
  RunSeconds(6);
  // The building's near face is at z = 19 and the car's half length is 2.1.
  EXPECT_LT(Position().z, 19 - 2.1f + 0.1f);
  EXPECT_GT(Position().z, 14);
  EXPECT_GE(car->GetComponent<CrashRecorder>()->buildingHits, 1);
}

TEST_F(CarControllerTest, TheOnScreenPedalsDriveTheCar) {
  CarController& c = Spawn();
  engine::GameObject& canvas = BuildCarControls(nullptr, "rccCanvas");
  struct Expect {
    const char* name;
    const char* axis;
    float value;
  } buttons[] = {{"Left", "Horizontal", -1}, {"Right", "Horizontal", 1}, {"Gas", "Vertical", 1}, {"Brake", "Vertical", -1}};
  for (auto& b : buttons) {
    engine::GameObject* o = canvas.FindChild(b.name);
    ASSERT_NE(o, nullptr) << b.name;
    auto* hold = o->GetComponent<engine::HoldButton>();
    ASSERT_NE(hold, nullptr) << b.name;
    EXPECT_EQ(hold->axis, b.axis);
    EXPECT_EQ(hold->value, b.value);
  }
  canvas.FindChild("Gas")->GetComponent<engine::HoldButton>()->SetHeld(true);
  RunSeconds(1);
  const float pressed = c.ForwardSpeed();
  EXPECT_GT(pressed, 5);
  canvas.SetActive(false);  // hiding the canvas lets go of the pedal
  RunSeconds(1);
  EXPECT_LT(c.ForwardSpeed(), pressed - 0.9f * c.rollingDeceleration);
  EXPECT_EQ(c.throttleInput(), 0);
}

}  // namespace
}  // namespace kits::testing

namespace kits::testing {
namespace {

// Space is a brake alone: it stops the car whichever way it rolls and never drives it backwards.
TEST_F(CarControllerTest, SpaceBrakesToAStopAndNeverReverses) {
  for (float throttle : {1.0f, -1.0f}) {
    SCOPED_TRACE(::testing::Message() << "rolling with throttle " << throttle);
    CarController& c = Spawn();
    Hold(0, throttle);
    RunSeconds(1.5);
    ASSERT_GT(std::abs(c.ForwardSpeed()), 3);
    Hold(0, 0);
    engine::Input::SetKey(engine::Key::Space, true);
    RunSeconds(1.5);
    EXPECT_NEAR(c.ForwardSpeed(), 0, 0.05f);
    RunSeconds(1);
    EXPECT_NEAR(c.ForwardSpeed(), 0, 0.05f) << "held on, the brake keeps it still";
    engine::Input::SetKey(engine::Key::Space, false);
  }
}

TEST_F(CarControllerTest, AMinimumTurnSpeedLetsAPedalPointTheCarFromAStandstill) {
  struct Case {
    float minTurnSpeed;
    float throttle;
    bool turns;
  } cases[] = {
      {0, 0, false},  // the plain bicycle model: no speed, no turn
      {2, 0, false},  // no pedal: it stays as it is
      {2, 1, true},   // gas and steer: the nose comes round while it sets off
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "min " << k.minTurnSpeed << " throttle " << k.throttle);
    CarController& c = Spawn();
    c.minTurnSpeed = k.minTurnSpeed;
    Hold(1, k.throttle);
    RunSeconds(0.25);
    const float yaw = DeltaAngle(0, car->transform.yaw());
    if (k.turns) {
      EXPECT_GT(yaw, 3);
    } else {
      EXPECT_NEAR(yaw, 0, 0.5f);
    }
  }
}

}  // namespace
}  // namespace kits::testing
