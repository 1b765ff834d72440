// The look-ups the traffic and the autopilot keep between calls give what the plain way gives:
// the grid of a step's footprints against the walk over the whole list, the sorted buildings
// against PointInBox over all of them, the one scene walk against the engine's own searches,
// and a car's kept pose and lane after whatever must make it work them out again.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "kits/autopilot/boxes_by_x.h"
#include "kits/common/ground_math.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/scene_bodies.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_obstacle.h"
#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

// Compares bits, not values: a NaN equals itself when its bits agree, and 0 differs from -0. A
// kept result therefore has to come out of the same arithmetic as the plain one, not merely close
// to it.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
// The owner is compared by address, so equal footprints of two different cars are not the same.
bool Same(const TrafficObstacle& a, const TrafficObstacle& b) {
  return Same(a.centre, b.centre) && Same(a.forward, b.forward) && Same(a.halfLength, b.halfLength) &&
         Same(a.halfWidth, b.halfWidth) && a.owner == b.owner;
}
::testing::AssertionResult SameList(const std::vector<TrafficObstacle>& got, const std::vector<TrafficObstacle>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " footprints, the whole walk gives " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i)
    if (!Same(got[i], want[i])) return ::testing::AssertionFailure() << "footprint " << i << " differs";
  return ::testing::AssertionSuccess();
}

// A small xorshift generator with a fixed start, so every run tests the same layout. The state
// must not be 0, because the shifts would then give 0 for ever.
struct Scatter {
  std::uint32_t rng = 11;
  float Next() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The low 16 bits over 65536 give 0 up to 65535/65536, so 1 itself never comes out.
    return static_cast<float>(rng & 0xFFFF) / 65536.0f;
  }
  // Cars and bodies of every size and turn over a town, some on top of each other.
  std::vector<TrafficObstacle> Footprints(int n, float across) {
    std::vector<TrafficObstacle> all;
    for (int i = 0; i < n; ++i) {
      // Centres lie within half of `across` on either side of the origin; half lengths run from
      // 0.3 to 3.3 and half widths from 0.3 to 1.8. Braced lists are evaluated left to right,
      // which fixes the field each random number goes to.
      all.push_back({{Next() * across - across / 2, 0, Next() * across - across / 2}, HeadingVector(Next() * 360),
                     0.3f + Next() * 3, 0.3f + Next() * 1.5f, this});
      // Every seventh round adds a second footprint 0.5 away from the one just made, so the list
      // is longer than n: 60 rounds give 69 entries. These extras have no owner, while the others
      // carry this object's address.
      if (i % 7 == 0) all.push_back({all.back().centre + Vec3{0.4f, 0, -0.3f}, HeadingVector(Next() * 360), 2, 1, nullptr});
    }
    return all;
  }
};

// The reference answer, which walks the whole list and keeps nothing between calls.
std::vector<TrafficObstacle> Plain(Vec3 at, float reach, const std::vector<TrafficObstacle>& all) {
  std::vector<TrafficObstacle> out;
  ObstaclesNear(at, reach, all, out);
  return out;
}

TEST(ObstacleIndexTest, FindsWhatTheWholeWalkFindsInTheSameOrder) {
  Scatter scatter;
  std::vector<TrafficObstacle> all = scatter.Footprints(60, 160);
  // Footprints exactly at the edge of what counts as near a point, on each side and each axis,
  // and one a hair beyond it.
  const Vec3 probe{3.25f, 0, -7.5f};
  const float probeReach = 13.5f;
  for (const Vec3 side : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
    // Near means within the reach plus the footprint's half length and half width, here 13.5 + 2 +
    // 1 = 16.5. The probe's coordinates and these sums are exact in binary, so rounding cannot
    // push a footprint over the edge.
    const float within = probeReach + 2.0f + 1.0f;
    all.push_back({probe + side * within, HeadingVector(90), 2, 1, nullptr});
    // The next float after 16.5 is the smallest step outwards; it survives being added to the
    // probe's coordinates.
    all.push_back({probe + side * std::nextafter(within, 100.0f), HeadingVector(45), 2, 1, nullptr});
  }
  ObstacleIndex index;
  index.Refresh(all);
  std::vector<TrafficObstacle> got;
  struct Query {
    Vec3 at;
    float reach;
  };
  // Besides the probe, these ask with a tiny reach, from a corner of the town, from far outside
  // it, and with a reach that takes in everything.
  std::vector<Query> queries = {{probe, probeReach}, {{0, 0, 0}, 0.5f}, {{-80, 0, 80}, 20}, {{500, 0, 500}, 15},
                                {{0, 0, 0}, 400}};
  // The points spread over 100 each way while the town ends at 80, so some queries start outside
  // it.
  for (int i = 0; i < 40; ++i) queries.push_back({{scatter.Next() * 200 - 100, 0, scatter.Next() * 200 - 100}, scatter.Next() * 25});
  for (const Query& q : queries) {
    index.Near(q.at, q.reach, all, got);
    EXPECT_TRUE(SameList(got, Plain(q.at, q.reach, all))) << "at " << q.at.x << ", " << q.at.z << " reach " << q.reach;
  }
  // The comparisons above would also pass if both ways had the edge wrong, so the edge gets a
  // count of its own. The scatter's extras also have no owner and a half length of 2; asking for
  // more than 16 from the probe sets the ones placed at 16.5 apart from those closer in.
  index.Near(probe, probeReach, all, got);
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const TrafficObstacle& o) { return o.owner == nullptr && Same(o.halfLength, 2.0f) && engine::GroundDistance(o.centre, probe) > 16; }), 4)
      << "the four at the edge are near, the four beyond it are not";
}

TEST(ObstacleIndexTest, KeepsFindingWhatTheWholeWalkFindsAsTheListChanges) {
  struct Case {
    const char* change;
    // A plain function pointer is enough because none of the changes captures anything; each gets
    // the list and the index to work on.
    void (*apply)(std::vector<TrafficObstacle>&, ObstacleIndex&);
  } cases[] = {
      {"every footprint replaced by one a step on", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         // Each entry is changed first and reported straight after, while the later ones still
         // hold their old places, as when cars are driven one after another.
         for (std::size_t i = 0; i < all.size(); ++i) {
           all[i].centre = all[i].centre + all[i].forward * 0.15f;
           index.Moved(all, i);
         }
       }},
      {"one footprint replaced by one across the town", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         all[3].centre = {-all[3].centre.x + 5, 0, -all[3].centre.z - 3};
         index.Moved(all, 3);
       }},
      {"one replaced by a far bigger one", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         // With a half length of 30 this footprint counts as near from much further off than any
         // the index was built with, so a search distance kept from before would miss it.
         all[5].halfLength = 30;
         index.Moved(all, 5);
       }},
      {"one turned on the spot", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         // The centre stays put, so only the stored heading can give an outdated answer away.
         all[8].forward = HeadingVector(123);
         index.Moved(all, 8);
       }},
      {"one left the map", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         // No distance to a NaN centre compares as within reach. The third query below also starts
         // from this centre, so a NaN is tried as the place asked about too.
         all[2].centre.x = std::numeric_limits<float>::quiet_NaN();
         index.Moved(all, 2);
       }},
      {"a car spawned, and the list refreshed", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         // Inserting in the middle shifts every later entry by one, so positions kept from the
         // earlier refresh no longer fit.
         all.insert(all.begin() + 4, TrafficObstacle{{10, 0, 10}, HeadingVector(0), 2, 1, nullptr});
         index.Refresh(all);
       }},
      {"a car spawned, the list not refreshed", [](std::vector<TrafficObstacle>& all, ObstacleIndex&) {
         // The index is told nothing here. The list passed to Near is now longer than at the last
         // refresh, and the answer must still include the new entry where it is near.
         all.push_back({{10, 0, 10}, HeadingVector(0), 2, 1, nullptr});
       }},
      {"a car removed, and the list refreshed", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         all.erase(all.begin() + 1);
         index.Refresh(all);
       }},
      {"the whole list gathered again a while later", [](std::vector<TrafficObstacle>& all, ObstacleIndex& index) {
         for (TrafficObstacle& o : all) o.centre = o.centre + Vec3{3, 0, -2};
         index.Refresh(all);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scatter scatter;
    // Every case starts from a new generator, list and index, so no change carries over into the
    // next one.
    std::vector<TrafficObstacle> all = scatter.Footprints(40, 120);
    ObstacleIndex index;
    index.Refresh(all);
    c.apply(all, index);
    std::vector<TrafficObstacle> got;
    for (int i = 0; i < 60; ++i) {
      // The first 40 queries stand on the first 40 entries, which include the entries 2 to 8 that
      // the single changes touch. The remaining 20 fall anywhere within 70 of the origin on each
      // axis.
      const Vec3 at = i < 40 ? all[static_cast<std::size_t>(i) % all.size()].centre
                             : Vec3{scatter.Next() * 140 - 70, 0, scatter.Next() * 140 - 70};
      const float reach = 2 + scatter.Next() * 20;
      index.Near(at, reach, all, got);
      ASSERT_TRUE(SameList(got, Plain(at, reach, all))) << "query " << i;
    }
  }
}

TEST(BoxesByXTest, AnswersAsPointInBoxOverEveryBox) {
  Scatter scatter;
  std::vector<GroundBox> boxes;
  for (int i = 0; i < 80; ++i)
    boxes.push_back({{scatter.Next() * 200 - 100, 0, scatter.Next() * 200 - 100}, 0.5f + scatter.Next() * 12,
                     0.5f + scatter.Next() * 12, scatter.Next() * 360});
  // At 45 degrees it reaches (40 + 1) * 0.707, about 29, to either side, while a scattered box
  // with half sides of at most 12.5 reaches less than 18.
  boxes.push_back({{0, 0, 0}, 40, 1, 45});  // long and turned: reaches far along x
  std::vector<Vec3> points;
  for (int i = 0; i < 3000; ++i) points.push_back({scatter.Next() * 240 - 120, 0, scatter.Next() * 240 - 120});
  // Points right at a box's side, just in and just out, along x where the reach is cut.
  points.push_back({10 + 3 + 0.2f, 0, 0});
  // These belong to the unturned box added below, centred on x = 10 with a half side of 3. With
  // the margin of 0.2 its sides lie at 13.2 and 6.8. Whichever way rounding settles a point on the
  // side, the sorted look-up has to settle it the same way.
  points.push_back({10 + 3 + 0.2f + 1e-4f, 0, 0});
  points.push_back({10 - 3 - 0.2f, 0, 0});
  boxes.push_back({{10, 0, 0}, 3, 2, 0});
  // Comparisons with NaN are false, which can mislead a search through sorted values; PointInBox
  // decides what the answer has to be.
  points.push_back({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  for (const float margin : {0.0f, 0.2f, 1.5f}) {
    const BoxesByX sorted(boxes, margin);
    // Counts the points that some box holds, since agreement would mean little if nearly every
    // answer were no.
    int inside = 0;
    for (const Vec3& p : points) {
      bool plain = false;
      for (const GroundBox& b : boxes) plain = plain || PointInBox(p, b, margin);
      inside += plain;
      ASSERT_EQ(sorted.AnyHolds(p), plain) << "margin " << margin << " at " << p.x << ", " << p.z;
    }
    EXPECT_GT(inside, 100) << "margin " << margin;
  }
  // A lone thin box: whatever is in it with the margin lies further off its centre along x
  // than its two half sides.
  const std::vector<GroundBox> thin = {{{10, 0, 0}, 3, 0.1f, 0}};
  for (const float margin : {0.2f, 1.5f}) {
    // The half sides add up to 3.1, but points held with the margin lie up to 3.2 or 4.5 off the
    // centre. A cut along x that left the margin out would lose them.
    const BoxesByX sorted(thin, margin);
    for (const float x : {10 + 3 + margin, 10 - 3 - margin, 10.0f}) {
      const Vec3 p{x, 0, 0.05f};
      ASSERT_EQ(sorted.AnyHolds(p), PointInBox(p, thin[0], margin)) << "margin " << margin << " at " << x;
    }
    // Nine tenths of the margin keeps clear of rounding at the side: for 0.2 the point is 3.18 off
    // the centre, inside the box with its margin and yet beyond 3.1.
    EXPECT_TRUE(sorted.AnyHolds({10 + 3 + margin * 0.9f, 0, 0})) << "margin " << margin;
  }
  std::vector<GroundBox> broken = boxes;
  // An infinite half side leaves no finite reach along x to cut the search by, but the answers
  // must still match the plain walk.
  broken[4].halfX = std::numeric_limits<float>::infinity();
  const BoxesByX unsorted(broken, 0.2f);
  for (const Vec3& p : points) {
    bool plain = false;
    for (const GroundBox& b : broken) plain = plain || PointInBox(p, b, 0.2f);
    ASSERT_EQ(unsorted.AnyHolds(p), plain);
  }
}

class SceneBodiesTest : public KitsTest {
 protected:
  // What the engine's own search gives, as TrafficSpawner used it: from the list kept since the
  // scene was built, and from a fresh one.
  void ExpectSameAsTheEngine(const char* after) {
    SCOPED_TRACE(after);
    // The engine's search is the reference, and the lists are compared as pointers in order.
    // `kept` lives through the whole test, so each call meets whatever it remembered before the
    // latest change; `fresh` starts with nothing.
    const auto plain = engine.FindObjectsOfType<engine::Rigidbody>();
    EXPECT_EQ(kept.Of(engine), plain);
    SceneBodies fresh;
    EXPECT_EQ(fresh.Of(engine), plain);
    for (engine::Rigidbody* rb : plain) {
      const engine::GameObject& o = rb->gameObject();
      // Where an object has no such component both sides must give null, so bodies without a
      // collider or a traffic car are checked too.
      EXPECT_EQ(FirstOfClass<TrafficCar>(o), o.GetComponent<TrafficCar>());
      EXPECT_EQ(FirstOfClass<engine::BoxCollider>(o), o.GetComponent<engine::BoxCollider>());
      EXPECT_EQ(FirstOfClass<engine::CircleCollider>(o), o.GetComponent<engine::CircleCollider>());
    }
  }
  SceneBodies kept;
};

TEST_F(SceneBodiesTest, FindsTheBodiesTheEngineFindsAfterEachChange) {
  engine::GameObject *group = nullptr, *walker = nullptr, *car = nullptr, *cam = nullptr;
  engine::Camera* low = nullptr;
  engine.CreateScene("Bodies", [&](engine::Scene& s) {
    car = &s.CreateObject("car");
    car->AddComponent<engine::Rigidbody>();
    car->AddComponent<engine::BoxCollider>().size = {2, 1, 4};
    // The walker is a child so that switching the group off takes its body out of the search
    // without touching the walker itself.
    group = &s.CreateObject("crowd");
    walker = &group->CreateChild("walker");
    walker->AddComponent<engine::CircleCollider>().radius = 0.4f;
    walker->AddComponent<engine::Rigidbody>().bodyType = engine::BodyType::Kinematic;
    cam = &s.CreateObject("cam");
    low = &cam->AddComponent<engine::Camera>();
    s.CreateObject("wall").AddComponent<engine::BoxCollider>();
  });
  Frames(1);
  ExpectSameAsTheEngine("the scene built");
  // The steps build on each other and their order matters: the car loses its body before it gets a
  // new one, and the camera's object is given a body before it is destroyed, so that last step
  // removes a body too.
  struct Step {
    const char* change;
    std::function<void()> apply;
  } steps[] = {
      {"a body created", [&] { engine.Instantiate("late", [](engine::GameObject& o) { o.AddComponent<engine::Rigidbody>(); }); }},
      {"a traffic car created", [&] {
         engine.Instantiate("traffic", [](engine::GameObject& o) {
           // This is the one body in the test with a TrafficCar, so only here does that look-up
           // have something to find.
           o.AddComponent<TrafficCar>();
           o.AddComponent<engine::Rigidbody>();
           o.AddComponent<engine::BoxCollider>();
         });
       }},
      {"a camera of higher depth added", [&] { engine.Instantiate("top", [](engine::GameObject& o) { o.AddComponent<engine::Camera>().depth = 3; }); }},
      {"a second camera of the same depth", [&] { engine.Instantiate("tie", [](engine::GameObject& o) { o.AddComponent<engine::Camera>().depth = 3; }); }},
      {"the group deactivated", [&] { group->SetActive(false); }},
      {"the group active again", [&] { group->SetActive(true); }},
      {"the child deactivated", [&] { walker->SetActive(false); }},
      {"a body under a new parent", [&] { engine.Instantiate("child", [](engine::GameObject& o) { o.AddComponent<engine::Rigidbody>(); }, car); }},
      {"a body destroyed", [&] { engine.Destroy(car->GetComponent<engine::Rigidbody>()); }},
      {"a body added to an object already there", [&] { cam->AddComponent<engine::Rigidbody>(); }},
      {"a body added to the car again", [&] { car->AddComponent<engine::Rigidbody>(); }},
      {"the top cameras disabled", [&] {
         for (engine::Camera* c : engine.FindObjectsOfType<engine::Camera>())
           if (c->depth == 3) c->SetEnabled(false);
       }},
      {"the low camera's object destroyed", [&] { engine.Destroy(cam); }},
  };
  for (const Step& s : steps) {
    s.apply();
    ExpectSameAsTheEngine(s.change);  // before the frame ends: destroyed ones still pending
    Frames(1);
    ExpectSameAsTheEngine(s.change);
  }
  (void)low;
}

class TrafficCarCacheTest : public KitsTest {
 protected:
  TrafficCar& MakeCar(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = engine.Instantiate(name, [](engine::GameObject& g) { g.AddComponent<TrafficCar>(); }, parent);
    return *o.GetComponent<TrafficCar>();
  }
  // Works the footprint out from the transform on every call, with the car itself as owner, and so
  // shows what a kept one should hold.
  static TrafficObstacle PlainFootprint(const TrafficCar& car) {
    const auto& t = car.transform();
    return {t.position(), HeadingVector(t.yaw()), car.halfLength, car.halfWidth, &car};
  }
};

TEST_F(TrafficCarCacheTest, TheFootprintFollowsEveryMove) {
  engine.CreateScene("Cars");
  engine::GameObject& base = engine.Instantiate("base");
  base.transform.SetPosition({10, 0, 10});
  base.transform.SetYaw(90);
  // One car stands on its own and one hangs under a turned parent, so the second can change its
  // place in the world without its own transform being set.
  TrafficCar& root = MakeCar("root");
  TrafficCar& child = MakeCar("child", &base);
  struct Step {
    const char* change;
    std::function<void(TrafficCar&)> apply;
  } steps[] = {
      {"nothing", [](TrafficCar&) {}},
      {"moved", [](TrafficCar& car) { car.transform().SetPosition({4, 0, -2}); }},
      {"turned", [](TrafficCar& car) { car.transform().SetYaw(33); }},
      {"moved locally", [](TrafficCar& car) { car.transform().SetLocalPosition({5, 0, -2}); }},
      {"turned locally", [](TrafficCar& car) { car.transform().SetLocalEulerAngles({0, -71, 0}); }},
      {"made longer", [](TrafficCar& car) { car.halfLength = 3; }},
      {"the parent moved", [&](TrafficCar&) { base.transform.SetPosition({-7, 0, 3}); }},
      {"the parent turned", [&](TrafficCar&) { base.transform.SetYaw(10); }},
      {"the parent scaled", [&](TrafficCar&) { base.transform.SetLocalScale({2, 1, 0.5f}); }},
      {"moved again", [](TrafficCar& car) { car.transform().SetPosition({1, 0, 1}); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.change);
    // The steps add up, and each runs once per car. A parent step has therefore already moved the
    // base during the root's turn; the child, last asked in the step before, still has to notice.
    for (TrafficCar* car : {&root, &child}) {
      SCOPED_TRACE(car->gameObject().name);
      s.apply(*car);
      // The first call has to see the change, and the second may answer from what the first one
      // kept.
      EXPECT_TRUE(Same(car->Footprint(), PlainFootprint(*car)));
      EXPECT_TRUE(Same(car->Footprint(), PlainFootprint(*car))) << "asked twice";
    }
  }
}

TEST_F(TrafficCarCacheTest, ALaneKeptFromBeforeTheRoadsChangedIsNotUsed) {
  RoadNetwork* roads = nullptr;
  engine.CreateScene("Roads", [&](engine::Scene& s) {
    roads = &s.CreateObject("roads").AddComponent<RoadNetwork>();
    roads->Grid(3, 3, 40, {0, 0, 0});
  });
  struct Case {
    const char* change;
    void (*apply)(RoadNetwork&);
  } cases[] = {
      {"nothing", [](RoadNetwork&) {}},
      {"the nodes moved", [](RoadNetwork& r) { r.Grid(3, 3, 40, {3, 0, -2}); }},
      {"the blocks grew", [](RoadNetwork& r) { r.Grid(3, 3, 46, {0, 0, 0}); }},
      {"wider roads", [](RoadNetwork& r) { r.roadWidth = 12; }},
      {"another graph on the same nodes", [](RoadNetwork& r) {
         r.Clear();
         // Nodes 3 and 4 stay where the grid had them, and there are still nine in all; only node
         // 5 moves, from z = 40 to 46. Comparing the node count or the ends of the current road
         // would not show the change.
         for (int i = 0; i < 9; ++i) r.AddNode({static_cast<float>(i % 3) * 40, 0, static_cast<float>(i / 3) * 40 + (i == 5 ? 6.0f : 0.0f)});
         // A chain through all nine nodes, so 3 to 4 is still a road, but node 4 now leads on to 5
         // and 1 and no longer to 7.
         for (int i = 0; i < 8; ++i) r.AddEdge(i, i + 1);
         r.AddEdge(4, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The cases change the shared network, so its width and grid are put back before each one.
    roads->roadWidth = 8;
    roads->Grid(3, 3, 40, {0, 0, 0});
    TrafficCar& warm = MakeCar("warm");
    JunctionClaims junctions;
    warm.Place(*roads, 3, 4, 0.6f, 99);
    warm.Drive(*roads, 0, {}, junctions);  // works out its lane, and stays where it is
    c.apply(*roads);
    TrafficCar& fresh = MakeCar("fresh");
    // Placing both cars after the change, with the same road, position and seed, gives them the
    // same start. The only difference left is what the warm car remembers of the old roads.
    warm.Place(*roads, 3, 4, 0.6f, 99);
    fresh.Place(*roads, 3, 4, 0.6f, 99);
    ASSERT_EQ(warm.nextNode(), fresh.nextNode());
    for (int step = 0; step < 120; ++step) {
      // Each car gets its own claims and an empty list of obstacles; they drive in the same spot
      // and would otherwise get in each other's way.
      JunctionClaims a, b;
      const TrafficObstacle wentWarm = warm.Drive(*roads, 0.02f, {}, a);
      const TrafficObstacle wentFresh = fresh.Drive(*roads, 0.02f, {}, b);
      // A footprint names its car as owner, which must differ between the two, so the owner is
      // evened out before the exact comparison.
      TrafficObstacle sameOwner = wentFresh;
      sameOwner.owner = &warm;
      ASSERT_TRUE(Same(wentWarm, sameOwner)) << "step " << step;
      ASSERT_EQ(warm.toNode(), fresh.toNode()) << "step " << step;
      ASSERT_TRUE(Same(warm.speed(), fresh.speed())) << "step " << step;
    }
    engine.Destroy(&warm.gameObject());
    engine.Destroy(&fresh.gameObject());
    // Destroyed objects go at the end of the frame, so this clears both cars away before the next
    // case makes its own.
    Frames(1);
  }
}

}  // namespace
}  // namespace kits::testing
