// Traffic never locks up for good: queues meeting at a junction from every side keep going
// through it, and a car that is wedged in anyway is taken away once nobody can see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_spawner.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

// Drives a fixed set of traffic cars the way the spawner does, with nothing spawned or removed.
class QueueDriver : public engine::Component {
 public:
  RoadNetwork* roads = nullptr;
  std::vector<TrafficCar*> cars;
  JunctionClaims junctions;
  std::set<const TrafficCar*> crossed;  // drove through the middle of the junction under test
  int junction = -1;
  int overlaps = 0;
  struct Still {
    Vec3 anchor{1e9f, 0, 1e9f};
    float seconds = 0;
  };
  std::map<const TrafficCar*, Still> still;
  float longestStill = 0;  // seconds any car stood within a metre of one spot

  void FixedUpdate() override {
    std::vector<TrafficObstacle> around;
    for (TrafficCar* c : cars) around.push_back(c->Footprint());
    for (std::size_t i = 0; i < cars.size(); ++i)
      around[i] = cars[i]->Drive(*roads, engine::Time::deltaTime(), around, junctions);
    for (std::size_t i = 0; i < around.size(); ++i) {
      for (std::size_t j = i + 1; j < around.size(); ++j)
        if (FootprintsOverlap(around[i], around[j], 0.1f)) ++overlaps;
      if (engine::GroundDistance(around[i].centre, roads->NodePosition(junction)) < 3.5f) crossed.insert(cars[i]);
      Still& st = still[cars[i]];
      if (engine::GroundDistance(around[i].centre, st.anchor) > 1) st = {around[i].centre, 0};
      st.seconds += engine::Time::deltaTime();
      longestStill = std::max(longestStill, st.seconds);
    }
  }
};

class TrafficGridlockTest : public KitsTest {
 protected:
  TrafficCar& AddTrafficCar(engine::Scene& scene, int from, int to, float t, std::uint32_t seed) {
    engine::GameObject& o = scene.CreateObject("TrafficCar");
    o.layer = layers::Traffic;
    auto& car = o.AddComponent<TrafficCar>();
    car.Place(*town.roads, from, to, t, seed);
    o.AddComponent<engine::Rigidbody>().bodyType = engine::BodyType::Kinematic;
    o.AddComponent<engine::BoxCollider>().size = {2, 1, 4};
    return car;
  }
  kits::testing::Town town;
};

TEST_F(TrafficGridlockTest, QueuesFromAllFourSidesKeepFlowingThroughTheJunction) {
  // Four cars deep on every way into the middle junction of a 3 x 3 grid of the city's size,
  // bumper to bumper: the first cars reach the line together and the ones behind are close
  // enough to ask for the junction too (and are driven first, so they ask first). Several
  // seeds give different mixes of turns. Cars may give up and turn away, but the junction
  // keeps taking cars through and nobody waits on the spot for long.
  for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
    SCOPED_TRACE(seed);
    QueueDriver* driver = nullptr;
    engine.CreateScene("Junction", [&](engine::Scene& sc) {
      town = BuildTown(sc, 3, 3, 40);
      driver = &sc.CreateObject("driver").AddComponent<QueueDriver>();
      driver->roads = town.roads;
      driver->junction = 4;  // (40, 40)
      std::uint32_t carSeed = seed;
      for (int arm : {1, 3, 5, 7})
        for (int k = 3; k >= 0; --k) driver->cars.push_back(&AddTrafficCar(sc, arm, 4, 0.8f - 0.16f * k, carSeed++ * 2654435761u | 1u));
    });
    RunSeconds(90);
    EXPECT_GE(driver->crossed.size(), driver->cars.size() / 2);
    EXPECT_LT(driver->longestStill, 15);
    EXPECT_EQ(driver->overlaps, 0);
  }
}

TEST_F(TrafficGridlockTest, AWedgedCarIsTakenAwayOnlyOutOfThePlayersSight) {
  struct Case {
    const char* what;
    bool playerInFront;
    bool staysWedged;
  } cases[] = {{"between two parked bodies", false, false}, {"behind the player's car", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TrafficSpawner* spawner = nullptr;
    engine.CreateScene("Road", [&](engine::Scene& sc) {
      spawner = &BuildOneCarRoad(sc, town);
    });
    Frames(1);
    ASSERT_EQ(spawner->CarCount(), 1);
    TrafficCar* wedged = spawner->Cars().front();
    const std::string name = wedged->gameObject().name;
    const Vec3 at = wedged->transform().position();
    const float yaw = wedged->transform().yaw();
    const Vec3 heading = HeadingVector(yaw);
    // Bumpers a hand's width apart front and back: no room to go on, back off or turn round.
    for (float side : {1.0f, -1.0f})
      engine.Instantiate("Blocker", [&](engine::GameObject& o) {
        o.transform.SetPosition(at + heading * (side * 4.4f));
        o.transform.SetYaw(yaw);
        if (k.playerInFront && side > 0) {
          CarController::AddTo(o).canControl = true;
        } else {
          o.AddComponent<engine::Rigidbody>().bodyType = engine::BodyType::Kinematic;
          o.AddComponent<engine::BoxCollider>().size = {2, 1, 4.2f};
        }
      });
    // It waits where it is until the spawner has seen the new bodies.
    wedged->acceleration = 0;
    RunSeconds(1);
    wedged->acceleration = 4;
    RunSeconds(14);
    ASSERT_EQ(spawner->Cars().front()->gameObject().name, name) << "not before it has been stuck for a long while";
    RunSeconds(20);
    const std::vector<TrafficCar*> cars = spawner->Cars();
    ASSERT_EQ(cars.size(), 1u);
    if (k.staysWedged) {
      ASSERT_EQ(cars.front()->gameObject().name, name);
      EXPECT_LT(engine::GroundDistance(cars.front()->transform().position(), at), 1);
    } else {
      EXPECT_NE(cars.front()->gameObject().name, name) << "replaced by a new car";
      EXPECT_GT(engine::GroundDistance(cars.front()->transform().position(), at), 9);
    }
  }
}

}  // namespace
}  // namespace kits::testing
