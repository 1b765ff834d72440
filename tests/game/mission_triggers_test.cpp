// The vehicle entry (PlayerTrigger), the hazard (GamecompleteScript) and the direction arrow
// (followarrow), each driven through real physics contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/followarrow.h"
#include "game/game_controller.h"
#include "game/gamecomplete_script.h"
#include "game/level_manager.h"
#include "game/state/shared_names.h"
#include "kits/car/car_controller.h"
#include "tests/game/trigger_fixture.h"

namespace rescue::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

class VehicleEntryTest : public TriggerTest {
 protected:
  // The mode's player on foot, as the scene builds it, moved to `at`.
  GameObject& AddWalker(int mode, Vec3 at) {
    GameObject& walker = *At(mode == 0 ? "thirdPersonData1/Player" : "thirdPersonData2/Player");
    walker.transform.SetPosition(at);
    return walker;
  }
};

TEST_F(VehicleEntryTest, TouchingTheCarEntryHandsOverControlOnceAndHidesTheEntry) {
  StartWithTriggers(0, 2);
  GameObject& walker = AddWalker(0, {0, 0, 20});
  GameObject& entry = vehicleEntry();
  auto* car = vehicle().GetComponent<kits::CarController>();
  ASSERT_FALSE(car->canControl);
  Frames(1);

  walker.transform.SetPosition({0, 0, 30});
  Frames(2);
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(Active("Mode0Levels/Level_2/rcCamera"));
  EXPECT_TRUE(Active("rccCanvas"));
  EXPECT_FALSE(Active("thirdPersonData1"));
  EXPECT_FALSE(entry.activeSelf());

  // Back on foot and into the same spot: the entry is gone, so nothing is handed over again.
  car->canControl = false;
  At("thirdPersonData1")->SetActive(true);
  walker.transform.SetPosition({0, 0, 20});
  Frames(2);
  walker.transform.SetPosition({0, 0, 30});
  Frames(2);
  EXPECT_FALSE(car->canControl);
  EXPECT_TRUE(Active("thirdPersonData1"));
}

TEST_F(VehicleEntryTest, TouchingTheHelicopterEntryShowsItsControlsAndCamera) {
  StartWithTriggers(1, 3);
  GameObject& walker = AddWalker(1, {0, 0, 20});
  GameObject& entry = vehicleEntry();
  Frames(1);
  walker.transform.SetPosition({0, 0, 30});
  Frames(2);
  EXPECT_TRUE(Active("heliCanvas"));
  EXPECT_TRUE(Active("Mode1Levels/Level_3/heliCamera"));
  EXPECT_FALSE(Active("thirdPersonData2"));
  EXPECT_FALSE(entry.activeSelf());
}

TEST_F(VehicleEntryTest, OtherZonesAndAMissingLevelSetUpChangeNothingButTheEntry) {
  StartWithTriggers(0, 1);
  GameObject& walker = AddWalker(0, {0, 0, 50});
  GameObject& checkpointLike = AddZone("stray", std::string(names::kTagCheckPoint), {0, 0, 60}, true, {2, 1, 2});
  Frames(1);
  walker.transform.SetPosition({0, 0, 60});
  Frames(2);
  EXPECT_TRUE(checkpointLike.activeSelf());
  EXPECT_TRUE(Active("thirdPersonData1"));

  // No level set-up in the scene: the entry still goes, with a warning.
  GameObject& entry = vehicleEntry();
  engine.Destroy(&levels().gameObject());
  Frames(1);
  entry.transform.SetPosition({0, 0, 40});
  Frames(1);
  walker.transform.SetPosition({0, 0, 40});
  Frames(2);
  EXPECT_FALSE(entry.activeSelf());
  EXPECT_TRUE(LogHas("no LevelManager to hand control to"));
}

// The player on foot gets in by touching the vehicle itself, anywhere on its body, as well as by
// the entry zone; something else with a body touched does nothing.
TEST_F(VehicleEntryTest, TouchingTheVehicleAnywhereEntersIt) {
  struct Case {
    int mode;
    Vec3 side;  // where the player comes from, off the vehicle's centre
  } cases[] = {{0, {0, 0, -1}}, {0, {0, 0, 1}}, {0, {1, 0, 0}}, {1, {-1, 0, 0}}, {1, {0.7f, 0, 0.7f}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " from " << k.side.x << "," << k.side.z);
    StartWithTriggers(k.mode, 2);
    GameObject& walker = AddWalker(k.mode, kAway + k.side * 6);
    const std::string tag(k.mode == 0 ? names::kTagEnterCar : names::kTagEnterHeli);
    GameObject& entry = vehicleEntry();
    GameObject& stranger = AddZone("parkedCar", "Untagged", kAway + Vec3{0, 0, 12}, false, {2, 1, 4});
    stranger.AddComponent<engine::Rigidbody>();
    Frames(1);
    walker.transform.SetPosition(kAway + Vec3{0, 0, 12} + Vec3{1.6f, 0, 0});
    Frames(3);
    EXPECT_TRUE(entry.activeSelf()) << "another body is not the vehicle";
    walker.transform.SetPosition(kAway + k.side * 0.8f);
    Frames(3);
    EXPECT_FALSE(entry.activeSelf());
    EXPECT_FALSE(Active(k.mode == 0 ? "thirdPersonData1" : "thirdPersonData2"));
    if (k.mode == 0) {
      EXPECT_TRUE(vehicle().GetComponent<kits::CarController>()->canControl);
    } else {
      EXPECT_TRUE(Active("heliCanvas"));
    }
  }
}

// Return or E gets in from a short reach of the vehicle or of its entry zone, and not from
// further off.
TEST_F(VehicleEntryTest, ReturnOrENearTheVehicleEntersIt) {
  using engine::Key;
  struct Case {
    Key key;
    Vec3 at;
    bool enters;
  } cases[] = {
      {Key::Return, kAway + Vec3{4, 0, 0}, true},   // beside the vehicle
      {Key::E, kAway + Vec3{0, 0, -5}, true},
      {Key::E, Vec3{0, 0, 32.5f}, true},            // beside the entry zone, far from the vehicle
      {Key::Return, kAway + Vec3{0, 0, -8}, false},  // too far from both
      {Key::Space, kAway + Vec3{4, 0, 0}, false},    // not a key that gets in
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << engine::KeyName(k.key) << " at " << k.at.x << "," << k.at.z);
    StartWithTriggers(0, 3);
    AddWalker(0, k.at);
    GameObject& entry = vehicleEntry();
    Frames(2);
    ASSERT_TRUE(entry.activeSelf());
    engine::Input::SetKey(k.key, true);
    Frames(2);
    engine::Input::SetKey(k.key, false);
    Frames(1);
    EXPECT_EQ(!entry.activeSelf(), k.enters);
    EXPECT_EQ(vehicle().GetComponent<kits::CarController>()->canControl, k.enters);
  }
}

struct HazardCase {
  const char* name;
  bool trigger;  // a zone driven into, or a solid obstacle touched for a while
};

class HazardTest : public TriggerTest, public ::testing::WithParamInterface<HazardCase> {
 protected:
  void TouchHazard() {
    const Vec3 at{0, 0, 50};
    AddZone("hazard", std::string(names::kTagGameOver), at, GetParam().trigger, {4, 1, 4});
    // Half way into the obstacle, so that the contact lasts while physics pushes the car out.
    vehicle().transform.SetPosition(at + Vec3{0, 0, -1.8f});
    RunSeconds(1);
  }
};

TEST_P(HazardTest, AHazardEndsTheMissionOnceAndHidesTheControls) {
  StartWithTriggers(0, 4);
  At("UI/helicopterCanvas")->SetActive(true);
  ASSERT_TRUE(Active("UI/controlsEnable"));
  TouchHazard();
  EXPECT_TRUE(Active("UI/gameOver"));
  EXPECT_FALSE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("UI/helicopterCanvas"));
  EXPECT_TRUE(controller().lastOverCheck);
  EXPECT_EQ(Events("mode_0_level_4_fail"), 1);
  EXPECT_EQ(vehicle().GetComponent<engine::Rigidbody>()->constraints(), engine::kFreezeAll);

  // More contact changes nothing.
  vehicle().transform.SetPosition({0, 0, 48.2f});
  RunSeconds(1);
  EXPECT_EQ(Events("mode_0_level_4_fail"), 1);
}

TEST_P(HazardTest, AfterCompletionAHazardOnlyHidesTheTwoControls) {
  StartWithTriggers(0, 4);  // two checkpoints
  ReachAllCheckpoints();
  ASSERT_FALSE(controller().completeCheck);
  ASSERT_TRUE(Active("UI/controlsEnable"));
  At("UI/helicopterCanvas")->SetActive(true);
  TouchHazard();
  EXPECT_FALSE(Active("UI/controlsEnable"));
  EXPECT_FALSE(Active("UI/helicopterCanvas"));
  EXPECT_FALSE(Active("UI/gameOver"));
  EXPECT_FALSE(controller().lastOverCheck);
  EXPECT_EQ(Events("mode_0_level_4_fail"), 0);
  RunSeconds(1);
  EXPECT_TRUE(Active("UI/gameComplete"));
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardTest,
                         ::testing::Values(HazardCase{"FireZone", true}, HazardCase{"SolidObstacle", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, OtherObstaclesAreNoHazard) {
  StartWithTriggers(0, 1);
  AddZone("wall", "Untagged", {0, 0, 50}, false, {4, 1, 4});
  vehicle().transform.SetPosition({0, 0, 48.2f});
  RunSeconds(1);
  EXPECT_FALSE(Active("UI/gameOver"));
  EXPECT_TRUE(Active("UI/controlsEnable"));
}

// The arrow rides beside the vehicle (moved there after it has turned) and points from where it
// is to its target; a few frames after a jump it has settled.
TEST_F(TriggerTest, TheArrowFacesItsTargetEveryFrameUntilGivenAnother) {
  constexpr int kSettle = 4;
  StartWithTriggers(0, 1);
  GameObject& pointer = *vehicle().FindChild("Arrow");
  auto yaw = [&] { return std::fmod(pointer.transform.yaw() + 360, 360); };
  auto off = [&](Vec3 target) {  // degrees between where it points and where `target` is
    const Vec3 from = pointer.transform.position();
    const double want = std::atan2(target.x - from.x, target.z - from.z) * 180 / std::acos(-1.0);
    return std::fabs(std::remainder(yaw() - want, 360.0));
  };
  // West of the first checkpoint, it points east; south of it, north.
  Frames(kSettle);
  EXPECT_LT(off(marker(1).transform.position()), 0.5);
  EXPECT_NEAR(yaw(), 90, 5);
  vehicle().transform.SetPosition({20, 0, -30});
  Frames(kSettle);
  EXPECT_LT(off(marker(1).transform.position()), 0.5);
  EXPECT_NEAR(std::fmod(yaw() + 180, 360), 180, 10);

  GameObject& north = engine.Instantiate("north", [](GameObject& o) { o.transform.SetPosition({20, 0, 100}); });
  GameObject& west = engine.Instantiate("west", [](GameObject& o) { o.transform.SetPosition({-100, 0, -30}); });
  arrow().SetTarget(&west.transform);
  Frames(kSettle);
  EXPECT_LT(off(west.transform.position()), 0.5);
  EXPECT_NEAR(yaw(), 270, 5);
  arrow().SetTarget(&north.transform);
  Frames(kSettle);
  EXPECT_LT(off(north.transform.position()), 0.5);
  EXPECT_NEAR(std::fmod(yaw() + 180, 360), 180, 5);

  // A target that went away leaves the arrow where it pointed, wherever the vehicle goes.
  engine.Destroy(&north);
  Frames(1);
  const double pointed = yaw();
  vehicle().transform.SetPosition({60, 0, -30});
  Frames(2);
  EXPECT_NEAR(yaw(), pointed, 0.01);
}

}  // namespace
}  // namespace rescue::testing
