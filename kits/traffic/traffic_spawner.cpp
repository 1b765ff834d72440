/*
 * Each fixed step prunes the car list, rebuilds one obstacle list from cars and cached bodies,
 * tops up the cars, then drives them one after another against that list. The order matters:
 * obstacle i must describe car i, so dead cars leave before the list is built, and a spawn inserts
 * its footprint right behind the existing cars. Junction claims are keyed by car pointer, so they
 * are dropped along with the car. One random sequence feeds the spawn choices and each car's own
 * seed.
 */
#include "kits/traffic/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/heli/heli_controller.h"
#include "kits/layers.h"
#include "kits/roads/road_network.h"
#include "kits/walker/player_walker.h"

namespace kits {

using engine::Vec3;

namespace {
constexpr float kBodyRefreshSeconds = 0.5f;
constexpr int kFirstFillAttemptsPerCar = 6;
constexpr int kTopUpAttemptsPerStep = 2;
constexpr float kStuckSeconds = 20;   // this long without getting anywhere, a car may be taken away
constexpr float kStuckStep = 2;       // metres that count as getting somewhere
constexpr float kOutOfSight = 35;     // and only this far from the player and the camera
const engine::Color kPaints[] = {
    {0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 0.85f, 1}, {0.95f, 0.8f, 0.2f, 1},
    {0.9f, 0.9f, 0.9f, 1},  {0.3f, 0.7f, 0.35f, 1},  {0.35f, 0.35f, 0.4f, 1},
};
}  // namespace

// Xorshift step whose low 24 bits are divided by 2^24, which a float holds exactly, so the result
// is in [0, 1) and never 1. The state must not be zero, because zero only shifts into zero.
float TrafficSpawner::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

int TrafficSpawner::CarCount() const {
  return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](auto& r) { return r.Alive(); }));
}

// Cars destroyed elsewhere drop out here at once, though their slots in cars_ stay until the next
// FixedUpdate.
std::vector<TrafficCar*> TrafficSpawner::Cars() const {
  std::vector<TrafficCar*> out;
  for (auto& r : cars_)
    if (TrafficCar* c = r.Get()) out.push_back(c);
  return out;
}

// An explicitly set network wins. Otherwise the found one is cached and searched for again
// whenever the reference is empty, so roads that appear later are picked up; the warning is given
// once.
RoadNetwork* TrafficSpawner::Roads() {
  if (network) return network;
  if (!roads_) roads_ = FindRoadNetwork();
  if (!roads_ && !warnedNoRoads_) {
    warnedNoRoads_ = true;
    engine::Log::Warning("TrafficSpawner: no road network in the scene; no traffic");
  }
  return roads_.Get();
}

void TrafficSpawner::Start() { rng_ = seed ? seed : 1; }

// bodiesAge_ starts huge, so the first step with roads collects straight away; after that the list
// may be up to half a second old. Positions are read fresh in GatherObstacles, only membership and
// sizes are cached.
void TrafficSpawner::CollectBodies() {
  bodies_.clear();
  bodiesAge_ = 0;
  view_ = engine::Camera::Main();
  for (engine::Rigidbody* rb : sceneBodies_.Of(engine::Engine::Current())) {
    const engine::GameObject& o = rb->gameObject();
    if (rb->bodyType == engine::BodyType::Static || FirstOfClass<TrafficCar>(o)) continue;
    // The helicopter is above the traffic, and pedestrians walk through it.
    if (o.layer == layers::Air || o.layer == layers::Walkers || o.layer == layers::Traffic) continue;
    Body b{rb};
    // Box z is length and x is width, matching the collider TrySpawn builds. A body with neither
    // collider keeps the default half metre each way.
    if (auto* box = FirstOfClass<engine::BoxCollider>(o)) {
      b.halfLength = box->size.z * 0.5f;
      b.halfWidth = box->size.x * 0.5f;
    } else if (auto* circle = FirstOfClass<engine::CircleCollider>(o)) {
      b.halfLength = b.halfWidth = circle->radius;
    }
    bodies_.push_back(b);
  }
}

void TrafficSpawner::GatherObstacles() {
  obstacles_.clear();
  // Dereferences every entry unchecked, so FixedUpdate must have erased the empty ones first.
  for (auto& r : cars_) obstacles_.push_back(r->Footprint());
  for (auto& b : bodies_) {
    engine::Rigidbody* rb = b.body.Get();
    // A body can be destroyed or disabled between two refreshes of the list.
    if (!rb || !rb->isActiveAndEnabled()) continue;
    const auto& t = rb->transform();
    obstacles_.push_back({t.position(), HeadingVector(t.yaw()), b.halfLength, b.halfWidth, nullptr});
  }
}

bool TrafficSpawner::TrySpawn(bool firstFill) {
  RoadNetwork* roads = Roads();
  if (!roads) return false;
  const Vec3 centre = transform().position();
  const std::vector<int> near = roads->NodesWithin(centre, spawnRadius);
  if (near.empty()) return false;
  const int from = near[std::min(near.size() - 1, static_cast<std::size_t>(Random01() * near.size()))];
  const auto& ways = roads->Neighbors(from);
  if (ways.empty()) return false;
  const int to = ways[std::min(ways.size() - 1, static_cast<std::size_t>(Random01() * ways.size()))];
  // Keeps to the middle half of the edge, t from 0.25 up to 0.75, away from the junctions at both
  // ends.
  const float t = 0.25f + 0.5f * Random01();
  const Vec3 a = roads->NodePosition(from), b = roads->NodePosition(to);
  const Vec3 at = Lerp(a, b, t) + RightOf(Normalized2(b - a)) * roads->LaneOffset();
  // The node is within the radius, but a point along its edge may not be.
  if (engine::GroundDistance(at, centre) > spawnRadius) return false;
  for (const TrafficObstacle& o : obstacles_) {
    // Bodies carry a null owner. One 15 m away allows a spawn during the first fill (clearance 9)
    // but refuses it later (playerClearance 25).
    const float keep = o.owner ? clearance : (firstFill ? clearance : playerClearance);
    if (engine::GroundDistance(o.centre, at) < keep) return false;
  }

  // The factor is the largest float below 2^32, so the product fits the integer; the low bit keeps
  // the seed from being zero.
  const std::uint32_t carSeed = static_cast<std::uint32_t>(Random01() * 4294967040.0f) | 1u;
  const engine::Color paint = kPaints[spawned_ % (sizeof(kPaints) / sizeof(kPaints[0]))];
  TrafficCar* made = nullptr;
  engine::Engine::Current().Instantiate("TrafficCar_" + std::to_string(spawned_++), [&](engine::GameObject& o) {
    o.layer = layers::Traffic;
    o.tag = "Traffic";
    auto& car = o.AddComponent<TrafficCar>();
    car.cruiseSpeed = cruiseSpeed;
    car.Place(*roads, from, to, t, carSeed);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.bodyType = engine::BodyType::Kinematic;
    o.AddComponent<engine::BoxCollider>().size = {car.halfWidth * 2, 1, car.halfLength * 2};
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.shape = engine::Shape::Car;
    shape.size = {car.halfWidth * 2, car.halfLength * 2};
    shape.color = paint;
    shape.order = 2;
    made = &car;
  });
  cars_.emplace_back(made);
  // Goes in after the last car and before the first body, so later attempts in this step see it
  // and the indices still match cars_.
  obstacles_.insert(obstacles_.begin() + static_cast<std::ptrdiff_t>(cars_.size() - 1), made->Footprint());
  return true;
}

// A car's anchor moves only once it is more than 2 m away, so slow creeping within that circle
// still counts as standing still. The time keeps growing while someone is near, and the car goes
// as soon as all watchers are 35 m off.
void TrafficSpawner::ClearStuckCars(float dt) {
  std::vector<Vec3>& watchers = watchers_;
  watchers.clear();
  if (PlayerWalker* w = PlayerWalker::Active()) watchers.push_back(w->transform().position());
  if (CarController* c = CarController::Controlled()) watchers.push_back(c->transform().position());
  if (HeliController* h = HeliController::Flying()) watchers.push_back(h->transform().position());
  engine::Camera* cam = view_.Get();
  if (!cam || !cam->enabled() || !cam->gameObject().activeInHierarchy()) cam = (view_ = engine::Camera::Main()).Get();
  if (cam) watchers.push_back(cam->transform().position());
  std::vector<Progress>& kept = keptProgress_;
  kept.clear();
  kept.reserve(cars_.size());
  // progress_ holds one entry per car, in the cars' order, with the cars spawned since at the end:
  // a car's entry is nearly always the one after the last car's.
  std::size_t next = 0;
  for (auto& r : cars_) {
    TrafficCar* c = r.Get();
    if (!c) continue;
    const Vec3 p = c->transform().position();
    // With entries A, B, C, D and B gone, A matches at 0, C misses at 1 and is searched for at 2,
    // and D then matches directly at 3.
    auto it = next < progress_.size() && progress_[next].car == c
                  ? progress_.begin() + static_cast<std::ptrdiff_t>(next)
                  : std::find_if(progress_.begin(), progress_.end(), [c](const Progress& g) { return g.car == c; });
    if (it != progress_.end()) next = static_cast<std::size_t>(it - progress_.begin()) + 1;
    Progress g = it != progress_.end() ? *it : Progress{c, p, 0};
    if (engine::GroundDistance(p, g.anchor) > kStuckStep) g = {c, p, 0};
    g.still += dt;
    auto seen = [&] {
      return std::any_of(watchers.begin(), watchers.end(), [p](Vec3 w) { return engine::GroundDistance(p, w) < kOutOfSight; });
    };
    if (g.still > kStuckSeconds && !seen()) {
      junctions_.ReleaseAll(c);
      engine::Engine::Current().Destroy(&c->gameObject());
      // Only empties the slot, leaving the range being looped over intact; FixedUpdate erases it
      // afterwards.
      r.Reset();
      continue;
    }
    kept.push_back(g);
  }
  // Swapping hands the old buffer to the next step for reuse, and entries of cars that are gone
  // are left behind in it.
  std::swap(progress_, kept);
}

void TrafficSpawner::FixedUpdate() {
  RoadNetwork* roads = Roads();
  if (!roads) return;
  const float dt = engine::Time::deltaTime();
  bodiesAge_ += dt;
  if (bodiesAge_ >= kBodyRefreshSeconds) CollectBodies();

  // Cars that wandered off are replaced by new ones closer in.
  const Vec3 centre = transform().position();
  for (auto& r : cars_)
    if (TrafficCar* c = r.Get(); c && engine::GroundDistance(c->transform().position(), centre) > despawnRadius) {
      junctions_.ReleaseAll(c);
      engine::Engine::Current().Destroy(&c->gameObject());
      r.Reset();
    }
  ClearStuckCars(dt);
  const std::size_t before = cars_.size();
  // Catches the slots emptied above as well as cars that others have destroyed or marked for
  // destruction.
  std::erase_if(cars_, [](auto& r) { return !r || r->gameObject().pendingDestroy(); });
  if (cars_.size() != before) {
    // Cars destroyed by someone else still hold their junctions.
    junctions_.ReleaseGone([this](const void* owner) {
      return std::any_of(cars_.begin(), cars_.end(), [owner](auto& r) { return r.Get() == owner; });
    });
  }

  GatherObstacles();
  const bool firstFill = !filled_;
  // With 30 cars the first fill gets 180 tries, as many are refused for clearance; later steps get
  // two. Without roads the step returns earlier, so the first fill waits for them.
  const int attempts = firstFill ? maxCars * kFirstFillAttemptsPerCar : kTopUpAttemptsPerStep;
  for (int i = 0; i < attempts && static_cast<int>(cars_.size()) < maxCars; ++i) TrySpawn(firstFill);
  filled_ = true;

  // The cars come first in the obstacle list, in the same order: each one's new pose replaces
  // its old one before the next car decides.
  nearIndex_.Refresh(obstacles_);
  for (std::size_t i = 0; i < cars_.size(); ++i)
    if (TrafficCar* c = cars_[i].Get()) {
      obstacles_[i] = c->Drive(*roads, dt, obstacles_, junctions_, &nearIndex_);
      // Must follow every replacement: the index widens its search by the farthest move it was
      // told of, and would otherwise miss this car in its new place.
      nearIndex_.Moved(obstacles_, i);
    }
}

void TrafficSpawner::OnDestroy() {
  if (auto* e = engine::Engine::TryCurrent())
    for (auto& r : cars_)
      if (TrafficCar* c = r.Get()) e->Destroy(&c->gameObject());
  cars_.clear();
}

}  // namespace kits
