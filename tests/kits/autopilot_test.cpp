#include "kits/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/heli/heli_controller.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/walker/player_walker.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

// A town of 4 x 4 intersections 30 apart (22 x 22 buildings between 8 wide roads), with the
// autopilot switched on.
class AutopilotTest : public KitsTest {
 protected:
  static constexpr float kBlock = 30;

  void Build(const std::function<void(engine::Scene&)>& more) {
    engine.CreateScene("Town", [&](engine::Scene& s) {
      town = BuildTown(s, 4, 4, kBlock);
      s.CreateObject("Autopilot").AddComponent<Autopilot>();
      more(s);
    });
    Autopilot::SetEnabled(true);
  }
  Autopilot& Pilot() { return *engine.FindObjectOfType<Autopilot>(); }
  // Runs until the zone reports `who` inside, at most `seconds`; true when it did.
  bool RunUntilEntered(engine::GameObject& zone, const std::string& who, double seconds) {
    auto* rec = zone.GetComponent<ZoneRecorder>();
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      Frames(1);
      if (rec->Entries(who) > 0) return true;
    }
    return false;
  }
  Town town;
};

TEST_F(AutopilotTest, DrivesAcrossTownToTheCheckpointAndParksInIt) {
  engine::GameObject* car = nullptr;
  engine::GameObject* zone = nullptr;
  Build([&](engine::Scene& s) {
    // The car starts on the bottom street facing east; the checkpoint is on the far street
    // up the other side of town, so the route has several turns.
    car = &AddCar(s, {10, 0, -1}, 90);
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {2 * kBlock, 0, 3 * kBlock + 0}, {7, 1, 7});
  });
  ASSERT_TRUE(RunUntilEntered(*zone, "Car", 60)) << Pilot().stateLine();
  RunSeconds(4);
  auto* rec = zone->GetComponent<ZoneRecorder>();
  EXPECT_EQ(rec->Exits("Car"), 0);
  EXPECT_EQ(Pilot().mode(), Autopilot::Mode::Parked);
  EXPECT_NEAR(car->GetComponent<CarController>()->ForwardSpeed(), 0, 0.2f);
  EXPECT_EQ(car->GetComponent<CrashRecorder>()->buildingHits, 0);
  EXPECT_TRUE(LogHas("Autopilot: driving to checkpoint at (60.0, 90.0)"));
  EXPECT_EQ(LogCount("Autopilot: driving to checkpoint"), 1);  // state changes only
  EXPECT_EQ(LogCount("Autopilot: parked at checkpoint"), 1);
}

TEST_F(AutopilotTest, DrivesToEachCheckpointInTurnAsTheyAppear) {
  engine::GameObject* first = nullptr;
  engine::GameObject* second = nullptr;
  Build([&](engine::Scene& s) {
    AddCar(s, {1, 0, 10}, 0);
    first = &AddZone(s, "CheckPoint_1", "CheckPoint", {0, 0, 2 * kBlock + 15});
    second = &AddZone(s, "CheckPoint_2", "CheckPoint", {kBlock + 15, 0, 0});
    second->SetActive(false);
  });
  ASSERT_TRUE(RunUntilEntered(*first, "Car", 40)) << Pilot().stateLine();
  RunSeconds(3);
  // What the game does on a reached checkpoint: hide it, show the next.
  first->SetActive(false);
  second->SetActive(true);
  // Behind the car now: it has to turn round, in the road or round a block.
  ASSERT_TRUE(RunUntilEntered(*second, "Car", 60)) << Pilot().stateLine();
  RunSeconds(3);
  EXPECT_EQ(second->GetComponent<ZoneRecorder>()->Exits("Car"), 0);
  EXPECT_TRUE(LogHas("Autopilot: driving to checkpoint at (45.0, 0.0)"));
}

TEST_F(AutopilotTest, TurnsRoundWhenItStartsNoseToAWall) {
  engine::GameObject* zone = nullptr;
  engine::GameObject* car = nullptr;
  Build([&](engine::Scene& s) {
    // Parked in a dead end between the corner building and an extra wall, facing the wall.
    AddBuilding(s, {-7, 0, 0}, {2, 4, 20});
    car = &AddCar(s, {-3, 0, 0}, -90);
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {kBlock, 0, kBlock + 15});
  });
  ASSERT_TRUE(RunUntilEntered(*zone, "Car", 40)) << Pilot().stateLine();
  EXPECT_EQ(car->GetComponent<CrashRecorder>()->buildingHits, 0) << "a three-point turn, not a bump";
}

TEST_F(AutopilotTest, BacksUpAndTriesAgainWhenSomethingUnseenBlocksTheWay) {
  engine::GameObject* zone = nullptr;
  engine::GameObject* barrier = nullptr;
  Build([&](engine::Scene& s) {
    AddCar(s, {1, 0, 5}, 0);
    // Road works across the street: not a building, so not planned round.
    barrier = &AddBuilding(s, {0, 0, 16}, {8, 2, 1}, layers::Default);
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {0, 0, kBlock + 15});
  });
  RunSeconds(6);
  EXPECT_TRUE(LogHas("Autopilot: stuck, backing up to plan again at ("));
  EXPECT_EQ(zone->GetComponent<ZoneRecorder>()->Entries("Car"), 0);
  barrier->SetActive(false);  // cleared
  ASSERT_TRUE(RunUntilEntered(*zone, "Car", 30)) << Pilot().stateLine();
}

TEST_F(AutopilotTest, WalksRoundTheBuildingToTheCarsEntry) {
  engine::GameObject* entry = nullptr;
  Build([&](engine::Scene& s) {
    AddWalker(s, {0, 0, 5}, 180);
    // Straight through the first block lies the car's entry zone, on the next street.
    engine::GameObject& car = AddCar(s, {kBlock + 1, 0, kBlock - 5}, 0, false);
    entry = &AddZone(s, "EnterCar", "EnterCar", car.transform.position() + Vec3{-2.5f, 0, 0}, {2, 1, 3});
  });
  ASSERT_TRUE(RunUntilEntered(*entry, "Walker", 40)) << Pilot().stateLine();
  EXPECT_TRUE(LogHas("Autopilot: walking to the car"));
  EXPECT_EQ(engine.Find("Walker")->GetComponent<CrashRecorder>()->buildingHits, 0);
}

TEST_F(AutopilotTest, SwitchesFromWalkingToDrivingWhenTheGameHandsOverTheCar) {
  engine::GameObject* walker = nullptr;
  engine::GameObject* entry = nullptr;
  engine::GameObject* zone = nullptr;
  CarController* car = nullptr;
  Build([&](engine::Scene& s) {
    walker = &AddWalker(s, {1, 0, 2}, 0);
    engine::GameObject& c = AddCar(s, {1, 0, 15}, 0, false);
    car = c.GetComponent<CarController>();
    entry = &AddZone(s, "EnterCar", "EnterCar", {-1.5f, 0, 15}, {1, 1, 3});
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {0, 0, 2 * kBlock});
  });
  ASSERT_TRUE(RunUntilEntered(*entry, "Walker", 20));
  // What the game does on entry.
  walker->SetActive(false);
  entry->SetActive(false);
  car->canControl = true;
  ASSERT_TRUE(RunUntilEntered(*zone, "Car", 30)) << Pilot().stateLine();
}

TEST_F(AutopilotTest, FliesStraightOverTheBuildingsAndHoversOverTheCheckpoint) {
  engine::GameObject* heli = nullptr;
  engine::GameObject* zone = nullptr;
  Build([&](engine::Scene& s) {
    heli = &AddHeli(s, {0, 0, 0}, 200, true);
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {2 * kBlock + 15, 0, 2 * kBlock + 15});
  });
  ASSERT_TRUE(RunUntilEntered(*zone, "Heli", 30)) << Pilot().stateLine();
  RunSeconds(4);
  EXPECT_EQ(zone->GetComponent<ZoneRecorder>()->Exits("Heli"), 0);
  EXPECT_EQ(Pilot().mode(), Autopilot::Mode::Hovering);
  EXPECT_LT(engine::GroundDistance(heli->transform.position(), zone->transform.position()), 1.6f);
  // Straight there: nothing but the diagonal across the blocks is that short.
  EXPECT_TRUE(LogHas("Autopilot: flying to checkpoint at (75.0, 75.0)"));
}

TEST_F(AutopilotTest, SwitchedOffItLetsGoAndTouchesNothing) {
  engine::GameObject* car = nullptr;
  Build([&](engine::Scene& s) {
    car = &AddCar(s, {1, 0, 10}, 0);
    AddZone(s, "CheckPoint_1", "CheckPoint", {0, 0, 2 * kBlock});
  });
  RunSeconds(2);
  ASSERT_GT(car->GetComponent<CarController>()->ForwardSpeed(), 3);
  Autopilot::SetEnabled(false);
  Frames(1);
  EXPECT_EQ(engine::Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
  RunSeconds(6);
  EXPECT_NEAR(car->GetComponent<CarController>()->ForwardSpeed(), 0, 0.01f);
  EXPECT_EQ(Pilot().mode(), Autopilot::Mode::Off);
}

TEST_F(AutopilotTest, WithNothingToControlItHoldsTheAxesAtRest) {
  Build([&](engine::Scene& s) {
    AddCar(s, {1, 0, 10}, 0, false);  // not the player's to drive yet
    AddZone(s, "CheckPoint_1", "CheckPoint", {0, 0, 2 * kBlock});
  });
  RunSeconds(1);
  EXPECT_EQ(Pilot().mode(), Autopilot::Mode::Idle);
  EXPECT_EQ(engine::Input::GetAxis("Vertical"), 0);
}

TEST_F(AutopilotTest, FindsItsWayThroughTraffic) {
  engine::GameObject* zone = nullptr;
  engine::GameObject* car = nullptr;
  engine.CreateScene("Busy", [&](engine::Scene& s) {
    town = BuildTown(s, 6, 6, kBlock);
    s.CreateObject("Autopilot").AddComponent<Autopilot>();
    engine::GameObject& spawner = s.CreateObject("trafficSpawner");
    spawner.transform.SetPosition({75, 0, 75});
    spawner.AddComponent<TrafficSpawner>().spawnRadius = 90;
    car = &AddCar(s, {1, 0, 10}, 0);
    zone = &AddZone(s, "CheckPoint_1", "CheckPoint", {4 * kBlock + 15, 0, 4 * kBlock});
  });
  Autopilot::SetEnabled(true);
  ASSERT_TRUE(RunUntilEntered(*zone, "Car", 120)) << Pilot().stateLine();
  RunSeconds(3.5);
  EXPECT_EQ(zone->GetComponent<ZoneRecorder>()->Exits("Car"), 0);
  // Squeezing past stopped cars it may brush a kerb at a crawl, never drive into a wall.
  EXPECT_LT(car->GetComponent<CrashRecorder>()->hardestHit, 3);
}

}  // namespace
}  // namespace kits::testing
