// The car's handling as a player feels it, held in figures on the virtual clock: how quickly it
// gets going and stops, what a wall met at a slant leaves of its speed, and how soon it gets
// free of a building's corner or face. The keys are pressed as a player presses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Key;
using engine::Vec3;

constexpr float kCarLength = 4.2f;
constexpr float kWallCorner = 1.2f;  // the city's buildings round their corners this much

// Counts the buildings the car is touching.
class ContactWatch : public engine::Component {
 public:
  int touching = 0;
  void OnCollisionEnter(engine::Collision& c) override {
    if (c.gameObject && c.gameObject->layer == layers::Buildings) ++touching;
  }
  void OnCollisionExit(engine::Collision& c) override {
    if (c.gameObject && c.gameObject->layer == layers::Buildings) --touching;
  }
};

class CarHandlingTest : public KitsTest {
 protected:
  // A car at `at` facing `yaw`, moving at `speed`, next to one building (none when `size` is 0).
  CarController& Spawn(Vec3 at, float yaw, float speed, Vec3 buildingAt = {}, Vec3 size = {}) {
    engine.CreateScene("Handling", [&](engine::Scene& s) {
      if (size.x > 0) {
        engine::GameObject& b = AddBuilding(s, buildingAt, size);
        b.GetComponent<engine::BoxCollider>()->cornerRadius = kWallCorner;
      }
      car = &AddCar(s, at, yaw);
      watch = &car->AddComponent<ContactWatch>();
    });
    Frames(1);
    car->GetComponent<engine::Rigidbody>()->SetVelocity(HeadingVector(yaw) * speed);
    return *car->GetComponent<CarController>();
  }
  static void Press(Key key, bool down) { engine::Input::SetKey(key, down); }
  Vec3 Position() const { return car->transform.position(); }
  Vec3 Velocity() const { return car->GetComponent<engine::Rigidbody>()->velocity(); }
  // Runs frames until `done` holds or `limit` seconds pass; returns the seconds it took, or -1.
  template <typename Done>
  double RunUntil(Done done, double limit) {
    for (double t = 0; t <= limit; t += kFrame) {
      if (done()) return t;
      Frames(1);
    }
    return -1;
  }

  engine::GameObject* car = nullptr;
  ContactWatch* watch = nullptr;
};

TEST_F(CarHandlingTest, GetsGoingQuicklyAndStopsShort) {
  CarController& c = Spawn({}, 0, 0);
  Press(Key::Up, true);
  const double pickUp = RunUntil([&] { return c.ForwardSpeed() >= 0.8f * c.maxSpeed; }, 5);
  EXPECT_GE(pickUp, 0);
  EXPECT_LE(pickUp, 1.2) << "seconds of gas to 80 % of the top speed";
  Press(Key::Up, false);

  struct Case {
    const char* what;
    Key key;  // held from top speed; Count for none
    float maxLengths;
  } cases[] = {
      {"the brake pedal", Key::Down, 4},
      {"Space", Key::Space, 4},
      {"letting go of every key", Key::Count, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CarController& moving = Spawn({}, 0, 18);
    if (k.key != Key::Count) Press(k.key, true);
    const double stop = RunUntil([&] { return moving.ForwardSpeed() < 0.05f; }, 10);
    if (k.key != Key::Count) Press(k.key, false);
    ASSERT_GE(stop, 0) << "never stopped";
    EXPECT_LE(Position().z, k.maxLengths * kCarLength) << "stopped after " << Position().z;
    EXPECT_GT(Position().z, 2) << "a stop, not a wall";
  }
}

TEST_F(CarHandlingTest, TurnsTightlyAtTownSpeeds) {
  // Full lock held for 0.6 s from a steady speed turns the car at least this far.
  struct Case {
    float speed;
    float minDegrees;
  } cases[] = {{4, 40}, {7, 65}, {12, 65}, {18, 60}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << k.speed);
    CarController& c = Spawn({}, 0, k.speed);
    c.rollingDeceleration = 0;  // a steady speed, as with a touch of gas
    Press(Key::Right, true);
    RunSeconds(0.6);
    Press(Key::Right, false);
    EXPECT_GE(DeltaAngle(0, car->transform.yaw()), k.minDegrees);
    EXPECT_LE(DeltaAngle(0, car->transform.yaw()), 110) << "not a spin";
  }
}

// A wall along z at x = 20; the car meets it at `angle` degrees with the gas held.
TEST_F(CarHandlingTest, AGlancingHitSlidesAlongTheWall) {
  struct Case {
    float angle;
    float keep;  // least share of the speed before the hit left along the wall
  } cases[] = {{15, 0.7f}, {30, 0.5f}, {45, 0.3f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.angle << " degrees");
    const float speed = 12;
    const float start = 20 - 1 - 1.5f - 3 * std::sin(k.angle * engine::kDegToRad);
    Spawn({start, 0, -100}, k.angle, speed, {21, 0, 0}, {2, 4, 400});
    Press(Key::Up, true);
    const double hit = RunUntil([&] { return watch->touching > 0; }, 3);
    ASSERT_GE(hit, 0) << "never reached the wall";
    const float before = speed;
    float least = 1e9f;
    for (int frame = 0; frame < 30; ++frame) {
      Frames(1);
      least = std::min(least, Velocity().z);
    }
    Press(Key::Up, false);
    EXPECT_GE(least, k.keep * before) << "along the wall at least " << least;
    EXPECT_LT(Position().x, 20) << "never through it";
  }
}

// Gas held, and from the touch the obvious steer (away from the building), gets the car free
// quickly wherever it meets an outside corner or a plain face.
TEST_F(CarHandlingTest, NeverSnagsOnACornerOrAFace) {
  // The building fills x, z in [-12, 12]; its north-east corner is at (12, 12). The car comes up
  // the east side heading north, leaning in towards the building by `lean` degrees, aimed at a
  // point `past` units beyond the corner along the north (positive: clear of the face) or
  // below it on the east face (negative).
  int cases = 0;
  for (float lean : {0.0f, 10.0f, 20.0f, 35.0f, 50.0f, 65.0f})
    for (float past : {-6.0f, -3.0f, -1.0f, 0.0f, 0.5f, 1.0f, 1.5f})
      for (float speed : {3.0f, 9.0f}) {
        SCOPED_TRACE(::testing::Message() << "lean " << lean << " past " << past << " at " << speed);
        // The car's left front corner runs along the aim line.
        const float yaw = -lean;
        const Vec3 forward = HeadingVector(yaw);
        const Vec3 left = RightOf(forward) * -1.0f;
        const Vec3 aim = past >= 0 ? Vec3{12 - 0.3f, 0, 12 + past} : Vec3{12, 0, 12 + past};
        const Vec3 start = aim - left * 0.9f - forward * 8.0f;
        if (start.x - 1.5f < 12 && start.z < 12) continue;  // would start inside the block
        Spawn(start, yaw, speed, {0, 0, 0}, {24, 4, 24});
        Press(Key::Up, true);
        const double hit = RunUntil([&] { return watch->touching > 0; }, 4);
        Press(Key::Right, true);  // on the touch, away from the building
        double free = 0;
        if (hit >= 0) free = RunUntil([&] { return watch->touching == 0; }, 2);
        Press(Key::Up, false);
        Press(Key::Right, false);
        if (hit < 0) continue;  // passed clear
        ++cases;
        ASSERT_GE(free, 0) << "stuck on the building";
        EXPECT_LE(free, 0.4) << "seconds in contact";
      }
  EXPECT_GT(cases, 20) << "the grid must actually meet the building";
}

TEST_F(CarHandlingTest, BacksOutOfAHeadOnStop) {
  for (float yaw : {0.0f, 10.0f}) {
    SCOPED_TRACE(::testing::Message() << "yaw " << yaw);
    Spawn({0, 0, 10}, yaw, 8, {0, 0, 20}, {24, 4, 2});
    Press(Key::Up, true);
    ASSERT_GE(RunUntil([&] { return watch->touching > 0; }, 3), 0);
    RunSeconds(1);  // gas held against the wall: a stop
    Press(Key::Up, false);
    ASSERT_GT(watch->touching, 0);
    Press(Key::Down, true);
    const double out = RunUntil([&] { return watch->touching == 0; }, 2);
    Press(Key::Down, false);
    EXPECT_GE(out, 0);
    EXPECT_LE(out, 0.5);
  }
}

}  // namespace
}  // namespace kits::testing
