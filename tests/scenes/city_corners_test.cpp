// The player's car takes every right-angle corner of the city the way a player takes it: from
// the middle of the lane at cruising speed, brake to the turning speed just before the turn-in
// point, full lock there with the gas holding that speed, straighten on the new road. It must end in the near lane of the cross
// street without its body crossing a kerb or touching a wall, turning left and turning right.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/layers.h"
#include "scenes/city.h"
#include "tests/support/engine_fixture.h"

namespace rescue::testing {
namespace {

using engine::Key;
using engine::Vec3;
namespace city = scenes::city;

constexpr float kCruise = 12;
constexpr float kTurnSpeed = 5;
// Braking from the cruise to the turning speed takes this much road before the turn-in.
constexpr float kBrakeAhead = 4;
constexpr float kLane = city::kRoadWidth / 4;  // a lane's middle, off the centre line
// Where the turn-in comes, before the junction's centre along the approach; a player has this
// much room either side of it.
constexpr float kTurnIn = 4.5f;
constexpr float kRoom = 1;

class WallWatch : public engine::Component {
 public:
  int hits = 0;
  void OnCollisionEnter(engine::Collision& c) override {
    if (c.gameObject && c.gameObject->layer == kits::layers::Buildings) ++hits;
  }
};

class CityCornersTest : public EngineTest {
 protected:
  CityCornersTest() {
    kits::SetUpLayers();
    engine.CreateScene("Corners", [&](engine::Scene& s) {
      city::BuildCity(s);
      car = &s.CreateObject("player");
      controller = &kits::CarController::AddTo(*car);
      watch = &car->AddComponent<WallWatch>();
    });
    Frames(1);
  }
  ~CityCornersTest() override {
    engine::Physics::ResetLayerCollisions();
    engine::Input::ReleaseAll();
  }

  struct Outcome {
    bool kerb = false, wall = false, turned = false;
    float endOffset = 0;  // the car's centre from the cross street's centre line, towards where it came from
    std::string Describe() const {
      return std::string(kerb ? "crossed a kerb " : "") + (wall ? "hit a wall " : "") + (turned ? "" : "never turned ") +
             "ended " + std::to_string(endOffset) + " off the cross street's centre line";
    }
    bool Clean() const { return !kerb && !wall && turned && endOffset > 0.3f && endOffset < city::kRoadWidth / 2 - 0.3f; }
  };

  bool BodyOnRoad() const {
    const Vec3 forward = kits::HeadingVector(car->transform.yaw());
    const Vec3 right = kits::RightOf(forward);
    const Vec3 c = car->transform.position();
    for (float a : {-2.1f, 2.1f})
      for (float s : {-1.0f, 1.0f})
        if (city::DistanceToRoads(c + forward * a + right * s) > city::kRoadWidth / 2) return false;
    return true;
  }

  // Turns at junction `j`, arriving with heading `yaw`; `side` +1 turns right, -1 left.
  Outcome Turn(Vec3 j, float yaw, int side, float turnIn) {
    const Vec3 h = kits::HeadingVector(yaw);
    const Vec3 right = kits::RightOf(h);
    car->transform.SetPosition(j - h * 24 + right * kLane);
    car->transform.SetYaw(yaw);
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetVelocity(h * kCruise);
    body->SetAngularVelocity(0);
    watch->hits = 0;
    Frames(1);
    Outcome out;
    const float goalYaw = yaw + 90.0f * static_cast<float>(side);
    const Key steer = side > 0 ? Key::Right : Key::Left;
    enum { Cruise, Turning, Away } phase = Cruise;
    double awayFor = 0;
    for (double t = 0; t < 8 && awayFor < 1; t += kFrame) {
      const Vec3 p = car->transform.position();
      const float along = kits::Dot2(p - j, h);
      if (phase == Cruise) {
        // On the brake before the turn-in, down to the turning speed.
        const bool braking = along >= -turnIn - kBrakeAhead && controller->ForwardSpeed() > kTurnSpeed;
        engine::Input::SetKey(Key::Down, braking);
        engine::Input::SetKey(Key::Up, !braking && controller->ForwardSpeed() < (along >= -turnIn - kBrakeAhead ? kTurnSpeed : kCruise));
        if (along >= -turnIn) {
          phase = Turning;
          engine::Input::SetKey(Key::Down, false);
          engine::Input::SetKey(steer, true);
        }
      } else if (phase == Turning) {
        engine::Input::SetKey(Key::Up, controller->ForwardSpeed() < kTurnSpeed);
        if (std::abs(kits::DeltaAngle(car->transform.yaw(), goalYaw)) < 3) {
          phase = Away;
          out.turned = true;
          engine::Input::SetKey(steer, false);
          engine::Input::SetKey(Key::Down, false);
          engine::Input::SetKey(Key::Up, true);
        }
      } else {
        awayFor += kFrame;
      }
      Frames(1);
      if (!BodyOnRoad()) out.kerb = true;
    }
    engine::Input::ReleaseAll();
    out.wall = watch->hits > 0;
    out.endOffset = kits::Dot2(car->transform.position() - j, h * -1.0f);
    return out;
  }

  engine::GameObject* car = nullptr;
  kits::CarController* controller = nullptr;
  WallWatch* watch = nullptr;
};

TEST_F(CityCornersTest, EveryJunctionTakesBothTurnsIntoTheNearLane) {
  struct Approach {
    float yaw;
    int dc, dr;  // the step from one junction to the next along the heading
  };
  constexpr std::array<Approach, 4> approaches{{{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {-90, -1, 0}}};
  auto inside = [](int c, int r) { return c >= 0 && r >= 0 && c < city::kColumns && r < city::kRows; };
  int corners = 0;
  for (int c = 0; c < city::kColumns; ++c)
    for (int r = 0; r < city::kRows; ++r)
      for (const Approach& a : approaches)
        for (int side : {1, -1}) {
          // The road in, and the road out on the turning side (its step is the heading's turned 90).
          const int oc = side > 0 ? a.dr : -a.dr, orow = side > 0 ? -a.dc : a.dc;
          if (!inside(c - a.dc, r - a.dr) || !inside(c + oc, r + orow)) continue;
          for (float slack : {-kRoom, 0.0f, kRoom}) {
            const float turnIn = kTurnIn + slack;
            SCOPED_TRACE(::testing::Message() << "junction " << c << "," << r << " heading " << a.yaw
                                              << (side > 0 ? " right" : " left") << " turn-in " << turnIn);
            const Outcome out = Turn(city::Intersection(c, r), a.yaw, side, turnIn);
            EXPECT_TRUE(out.Clean()) << out.Describe();
          }
          ++corners;
        }
  // Inner crossings take both turns from four roads, the T-junctions on the edge four turns, the
  // city's own corners two.
  EXPECT_EQ(corners, 5 * 5 * 8 + 4 * 5 * 4 + 4 * 2);
}

}  // namespace
}  // namespace rescue::testing
