/*
 * Puts a traffic spawner into small generated towns and checks how its cars behave as frames go
 * by: they fill the right lane, keep apart, stop behind an obstacle and later leave it, and follow
 * the spawner when it moves. The fixture keeps the town and a pointer to the spawner; a test
 * builds its scene first, which sets both, and then steps frames, because cars are read after at
 * least one frame has run. The last test needs no scene and compares results over a trimmed list
 * of footprints with results over the full list.
 */
#include "kits/traffic/traffic_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kits/common/ground_math.h"
#include "kits/car/car_controller.h"
#include "kits/traffic/traffic_car.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

// Whether two footprints overlap (separating axes), each shrunk by `slack` on every side.
bool Overlap(const TrafficObstacle& a, const TrafficObstacle& b, float slack) {
  // Two rectangles are apart exactly when a side direction of one of them separates them, so these
  // four axes settle it; height is dropped by flattening the offset.
  const Vec3 axes[] = {a.forward, RightOf(a.forward), b.forward, RightOf(b.forward)};
  const Vec3 d = Flat(b.centre - a.centre);
  for (const Vec3& axis : axes) {
    // Half the length of the shadow a footprint casts on the axis. With halfLength 2 and slack
    // 0.1, one lying along the axis gives 1.9, as its side term is zero.
    auto extent = [&](const TrafficObstacle& o) {
      return std::abs(Dot2(o.forward, axis)) * (o.halfLength - slack) +
             std::abs(Dot2(RightOf(o.forward), axis)) * (o.halfWidth - slack);
    };
    if (std::abs(Dot2(d, axis)) > extent(a) + extent(b)) return false;
  }
  return true;
}

class TrafficTest : public KitsTest {
 protected:
  TrafficSpawner& Town(int size, int cars, Vec3 spawnerAt, float radius) {
    engine.CreateScene("Traffic", [&](engine::Scene& s) {
      town = BuildTown(s, size, size, 30);
      engine::GameObject& o = s.CreateObject("trafficSpawner");
      o.transform.SetPosition(spawnerAt);
      spawner = &o.AddComponent<TrafficSpawner>();
      spawner->maxCars = cars;
      spawner->spawnRadius = radius;
      // Kept wider than the spawn circle so that a car placed near its rim has room to drive
      // before it counts as too far.
      spawner->despawnRadius = radius + 30;
    });
    return *spawner;
  }
  // How far a car is from the middle of the road it drives on, signed: right of travel positive.
  float LaneSide(const TrafficCar& car) const {
    // Any point on the line between the two nodes would do as origin: shifting it along the road
    // leaves the dot product with the right-hand vector unchanged.
    const Vec3 a = town.roads->NodePosition(car.fromNode()), b = town.roads->NodePosition(car.toNode());
    const Vec3 dir = Normalized2(b - a);
    return Dot2(car.transform().position() - a, RightOf(dir));
  }
  // Spelled out in full because the method Town above hides the type of the same name inside this
  // class.
  kits::testing::Town town;
  // Borrowed from the scene that was built last; null until a test builds one.
  TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficTest, FillsTheRoadsAroundTheSpawnerInTheRightLane) {
  TrafficSpawner& s = Town(7, 30, {90, 0, 90}, 70);
  Frames(1);
  ASSERT_EQ(s.CarCount(), 30);
  for (TrafficCar* car : s.Cars()) {
    // The extra 0.01 absorbs float rounding for a car placed right on the rim.
    EXPECT_LE(engine::GroundDistance(car->transform().position(), {90, 0, 90}), 70.01f);
    EXPECT_NEAR(LaneSide(*car), town.roads->LaneOffset(), 0.01f);
    EXPECT_EQ(car->gameObject().layer, layers::Traffic);
    auto* body = car->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
  }
}

TEST_F(TrafficTest, CarsKeepDrivingAlongTheEdgesWithoutOverlapping) {
  TrafficSpawner& s = Town(6, 30, {75, 0, 75}, 80);
  Frames(1);
  std::map<std::string, Vec3> start;
  // Kept by name and not by pointer, so a car removed during the run leaves nothing dangling; a
  // car whose name is not in the map is not counted at the end.
  for (TrafficCar* car : s.Cars()) start[car->gameObject().name] = car->transform().position();
  int overlaps = 0, offRoad = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    // Fetched anew after every frame, since cars may be replaced while the test runs.
    const std::vector<TrafficCar*> cars = s.Cars();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      if (town.roads->NearestEdgePoint(cars[i]->transform().position()).distance > town.roads->roadWidth * 0.5f) ++offRoad;
      // Starting at i + 1 tests each pair once: 30 cars make 435 pairs a frame.
      for (std::size_t j = i + 1; j < cars.size(); ++j)
        if (Overlap(cars[i]->Footprint(), cars[j]->Footprint(), 0.1f)) ++overlaps;
    }
  }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(offRoad, 0);
  int moved = 0;
  for (TrafficCar* car : s.Cars())
    if (auto it = start.find(car->gameObject().name);
        it != start.end() && engine::GroundDistance(it->second, car->transform().position()) > 20)
      ++moved;
  EXPECT_GE(moved, 20) << "most of the first cars are well on their way";
  for (TrafficCar* car : s.Cars()) EXPECT_TRUE(town.roads->HasEdge(car->fromNode(), car->toNode()));
}

TEST_F(TrafficTest, StopsBehindABodyInItsLaneAndLaterTurnsAway) {
  struct Case {
    const char* what;
    bool playersCar;
  } cases[] = {{"a parked body", false}, {"the player's car", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine.CreateScene("Road", [&](engine::Scene& sc) {
      spawner = &BuildOneCarRoad(sc, town);
    });
    Frames(1);
    ASSERT_EQ(spawner->CarCount(), 1);
    TrafficCar& car = *spawner->Cars().front();
    const Vec3 heading = HeadingVector(car.transform().yaw());
    // The block's centre is 15 ahead of the car's. Less the half lengths 2 and 2.1, that leaves
    // 10.9 of free road to brake in.
    engine::GameObject& block = engine.Instantiate("Blocker", [&](engine::GameObject& o) {
      o.transform.SetPosition(car.transform().position() + heading * 15);
      o.transform.SetYaw(car.transform().yaw());
      if (k.playersCar) {
        CarController::AddTo(o).canControl = false;
      } else {
        o.AddComponent<engine::Rigidbody>().mass = 1000;
        o.AddComponent<engine::BoxCollider>().size = {2, 1, 4.2f};
      }
    });
    RunSeconds(3.5);  // it stops within a second or so; the least patience is 0.8 x 3 s
    // Clear space from the car's front to the block's rear: centres 6 apart along the heading give
    // 6 - 2 - 2.1 = 1.9.
    const float gap = Dot2(block.transform.position() - car.transform().position(), heading) - 2 - 2.1f;
    EXPECT_NEAR(car.speed(), 0, 0.01f);
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, 4);
    EXPECT_TRUE(car.blocked());
    EXPECT_NEAR(engine::GroundDistance(block.transform.position(), car.transform().position() + heading * (gap + 4.1f)), 0, 0.1f)
        << "nobody was pushed";
    const float stoppedAt = engine::GroundDistance(car.transform().position(), block.transform.position());
    // Long enough for patience to run out and for the car to get more than 10 units farther away
    // than where it stood.
    RunSeconds(10);
    EXPECT_GT(engine::GroundDistance(car.transform().position(), block.transform.position()), stoppedAt + 10);
    EXPECT_FALSE(car.blocked());
  }
}

TEST_F(TrafficTest, CarsFarFromTheSpawnerAreReplacedNearIt) {
  TrafficSpawner& s = Town(8, 10, {30, 0, 30}, 40);
  Frames(1);
  ASSERT_EQ(s.CarCount(), 10);
  // About 212 units from the old place. Cars within 40 of that are at least 172 from here, well
  // past the despawn radius of 70, so all ten have to be replaced.
  spawner->transform().SetPosition({180, 0, 180});
  RunSeconds(1);  // a couple of tries a step to top up
  ASSERT_EQ(s.CarCount(), 10);
  for (TrafficCar* car : s.Cars()) EXPECT_LE(engine::GroundDistance(car->transform().position(), {180, 0, 180}), 40.01f);
  // Counts objects in the scene, which shows that the old cars are gone from there and not just
  // from the spawner's list.
  EXPECT_EQ(engine.FindAllWithTag("Traffic").size(), 10u);
}

TEST_F(TrafficTest, WithoutRoadsItWarnsOnceAndSpawnsNothing) {
  engine.CreateScene("Empty", [&](engine::Scene& sc) { spawner = &sc.CreateObject("trafficSpawner").AddComponent<TrafficSpawner>(); });
  // Spans many steps, so a single log line afterwards proves the warning is not repeated.
  RunSeconds(1);
  EXPECT_EQ(spawner->CarCount(), 0);
  EXPECT_EQ(LogCount("TrafficSpawner: no road network"), 1);
}

// A car's look ahead and its step's overlap test, run over the footprints ObstaclesNear gives,
// see what they see over all of them: footprints of every size and turn scattered round the car,
// out past the edge of what counts as near, with the reach cut exactly to what each test needs.
TEST(ObstaclesNearTest, TheLookAheadAndTheOverlapTestSeeTheSameOverTheNearOnes) {
  // A fixed seed gives the same scatter on each run. It must not be zero, because these shifts and
  // xors would then yield zero for ever.
  std::uint32_t rng = 7;
  auto random01 = [&] {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The low 16 bits over 65536 give a value from 0 up to, but not including, 1.
    return static_cast<float>(rng & 0xFFFF) / 65536.0f;
  };
  std::vector<TrafficObstacle> all;
  for (int i = 0; i < 600; ++i)
    all.push_back({{random01() * 80 - 40, 0, random01() * 80 - 40}, HeadingVector(random01() * 360),
                   0.3f + random01() * 3, 0.3f + random01() * 1.5f, nullptr});
  const TrafficObstacle self{{0.5f, 0, -0.25f}, HeadingVector(30), 2, 1, &all};
  std::vector<TrafficObstacle> near;
  for (const float range : {0.5f, 4.0f, 12.7f, 20.0f}) {
    // The reach is measured from the centre, so the half length comes on top: a range of 4 asks
    // for footprints within 6.
    ObstaclesNear(self.centre, range + self.halfLength, all, near);
    // Without this, a near list that simply held everything would pass the comparisons below.
    EXPECT_LT(near.size(), all.size() / 2) << "range " << range;
    for (float yaw = 0; yaw < 360; yaw += 7.5f) {
      const Vec3 way = HeadingVector(yaw);
      EXPECT_EQ(FreeDistance(self, way, near, range), FreeDistance(self, way, all, range))
          << "range " << range << ", yaw " << yaw;
    }
  }
  for (const float step : {0.0f, 0.3f, 1.0f}) {
    const TrafficObstacle next{self.centre + self.forward * step, self.forward, self.halfLength, self.halfWidth, &all};
    // Half length plus half width, 3 here, is more than the half diagonal of about 2.24; adding
    // the step keeps the moved footprint inside the circle round the old centre.
    ObstaclesNear(self.centre, self.halfLength + self.halfWidth + step, all, near);
    auto overlapping = [&](const std::vector<TrafficObstacle>& list) {
      return std::count_if(list.begin(), list.end(), [&](const TrafficObstacle& o) { return FootprintsOverlap(next, o, 0.05f); });
    };
    // Two counts of zero would agree and prove nothing, so there must be real overlaps.
    EXPECT_GT(overlapping(all), 0) << "step " << step;
    EXPECT_EQ(overlapping(near), overlapping(all)) << "step " << step;
  }
}

}  // namespace
}  // namespace kits::testing
