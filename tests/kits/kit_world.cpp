/*
 * Builds the small worlds the kit tests run in, and records what happens in them. The Add
 * functions put one object into the scene they are given and return it for further set-up; the
 * Build functions combine several and leave the road network in a Town, which holds pointers to
 * scene objects. Vehicles and walkers carry a CrashRecorder and zones a ZoneRecorder, so a test
 * can run frames first and read the tallies afterwards.
 */
#include "tests/kits/kit_world.h"

#include <algorithm>

#include "kits/car/car_controller.h"
#include "kits/common/ground_math.h"
#include "kits/heli/heli_controller.h"
#include "kits/walker/player_walker.h"

namespace kits::testing {

// Notes the object owning the rigidbody when there is one, so a collider on a child object still
// counts under the vehicle's name. A collider without a body goes by its own object's name.
void ZoneRecorder::Record(bool entered, engine::Collider& other) {
  const engine::GameObject* who = &other.gameObject();
  if (auto* rb = other.attachedRigidbody()) who = &rb->gameObject();
  events.push_back({entered, who->name, engine::Time::time()});
}

int ZoneRecorder::Count(bool entered, const std::string& who) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.entered == entered && e.who == who; }));
}

// Only touches on the Buildings layer count. The hardest hit keeps the largest relative speed so
// far, so later, softer hits leave it unchanged.
void CrashRecorder::OnCollisionEnter(engine::Collision& c) {
  if (c.gameObject && c.gameObject->layer == layers::Buildings) {
    ++buildingHits;
    hardestHit = std::max(hardestHit, Length2(c.relativeVelocity));
  }
}

Town BuildTown(engine::Scene& scene, int columns, int rows, float block, float roadWidth) {
  Town town;
  engine::GameObject& roads = scene.CreateObject("Roads");
  town.roads = &roads.AddComponent<RoadNetwork>();
  town.roads->roadWidth = roadWidth;
  town.roads->Grid(columns, rows, block, {});
  // The block must be wider than the road. With a block of 40 and a road of 10, each building is
  // 30 wide, leaving 5 on every side for half a road.
  const float side = block - roadWidth;
  for (const engine::Vec3& c : GridBlockCentres(columns, rows, block, {}))
    town.buildings.push_back(&AddBuilding(scene, c, {side, 4, side}));
  return town;
}

engine::GameObject& AddBuilding(engine::Scene& scene, engine::Vec3 at, engine::Vec3 size, int layer) {
  engine::GameObject& b = scene.CreateObject("Building");
  b.layer = layer;
  b.transform.SetPosition(at);
  b.AddComponent<engine::BoxCollider>().size = size;
  return b;
}

engine::GameObject& AddZone(engine::Scene& scene, const std::string& name, const std::string& tag, engine::Vec3 at,
                            engine::Vec3 size) {
  engine::GameObject& z = scene.CreateObject(name);
  z.tag = tag;
  z.layer = layers::Triggers;
  z.transform.SetPosition(at);
  auto& box = z.AddComponent<engine::BoxCollider>();
  box.size = size;
  // A trigger reports bodies passing through instead of stopping them, which is what the recorder
  // below relies on.
  box.isTrigger = true;
  z.AddComponent<ZoneRecorder>();
  return z;
}

engine::GameObject& AddCar(engine::Scene& scene, engine::Vec3 at, float yaw, bool canControl) {
  engine::GameObject& car = scene.CreateObject("Car");
  car.transform.SetPosition(at);
  car.transform.SetYaw(yaw);
  CarController::AddTo(car).canControl = canControl;
  car.AddComponent<CrashRecorder>();
  return car;
}

// Makes a canvas of its own along with the helicopter; shown means flying. Tests find it by the
// name heliCanvas, so two helicopters in one scene would have canvases that name cannot tell
// apart.
engine::GameObject& AddHeli(engine::Scene& scene, engine::Vec3 at, float yaw, bool flying) {
  engine::GameObject& canvas = scene.CreateObject("heliCanvas");
  canvas.SetActive(flying);
  engine::GameObject& heli = scene.CreateObject("Heli");
  heli.transform.SetPosition(at);
  heli.transform.SetYaw(yaw);
  HeliController::AddTo(heli).controlCanvas = &canvas;
  heli.AddComponent<CrashRecorder>();
  return heli;
}

engine::GameObject& AddWalker(engine::Scene& scene, engine::Vec3 at, float yaw) {
  engine::GameObject& w = scene.CreateObject("Walker");
  w.transform.SetPosition(at);
  w.transform.SetYaw(yaw);
  PlayerWalker::AddTo(w);
  w.AddComponent<CrashRecorder>();
  return w;
}

// Points the town at a new straight road 300 long, leaving its buildings as they were. The spawner
// stands halfway, 150 from either end, so its spawn radius of 200 takes in the whole road, and the
// despawn radius of 400 is more than the road's full length.
TrafficSpawner& BuildOneCarRoad(engine::Scene& scene, Town& town) {
  auto& roads = scene.CreateObject("Roads").AddComponent<RoadNetwork>();
  roads.AddNode({0, 0, 0});
  roads.AddNode({0, 0, 300});
  roads.AddEdge(0, 1);
  town.roads = &roads;
  engine::GameObject& o = scene.CreateObject("trafficSpawner");
  o.transform.SetPosition({0, 0, 150});
  auto& spawner = o.AddComponent<TrafficSpawner>();
  spawner.maxCars = 1;
  spawner.spawnRadius = 200;
  spawner.despawnRadius = 400;
  return spawner;
}

}  // namespace kits::testing
