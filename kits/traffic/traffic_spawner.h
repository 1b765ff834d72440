#pragma once
// Keeps the roads around its own position busy: up to `maxCars` traffic cars, spawned on edges
// near nodes within `spawnRadius`, removed once they wander beyond `despawnRadius`. It drives
// all its cars each fixed step, so they see each other and the scene's moving bodies (the
// player's vehicle, the player on foot) and give way to them. The cars are kinematic boxes on
// the Traffic layer: nothing shoves them around.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "kits/traffic/scene_bodies.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_obstacle.h"

namespace kits {

class RoadNetwork;

class TrafficSpawner : public engine::Component {
 public:
  RoadNetwork* network = nullptr;  // the first active one in the scene when not set
  int maxCars = 30;
  float spawnRadius = 80;
  float despawnRadius = 110;
  float clearance = 9;          // no car appears this close to another car or a body
  float playerClearance = 25;   // nor, once the first cars are out, this close to the player
  float cruiseSpeed = 8;
  std::uint32_t seed = 12345;

  int CarCount() const;
  std::vector<TrafficCar*> Cars() const;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  RoadNetwork* Roads();
  void CollectBodies();
  void GatherObstacles();
  bool TrySpawn(bool firstFill);
  // Takes away cars that have not got anywhere for a long time, out of the player's sight: a
  // knot of cars waiting on each other then comes undone, and the spawner tops the roads up.
  void ClearStuckCars(float dt);
  float Random01();

  engine::Ref<RoadNetwork> roads_;
  bool warnedNoRoads_ = false;
  bool filled_ = false;
  std::vector<engine::Ref<TrafficCar>> cars_;
  struct Progress {
    const TrafficCar* car = nullptr;
    engine::Vec3 anchor;
    float still = 0;  // seconds within a step of `anchor`
  };
  std::vector<Progress> progress_;  // in the order of cars_
  std::vector<Progress> keptProgress_;
  std::vector<engine::Vec3> watchers_;
  struct Body {
    engine::Ref<engine::Rigidbody> body;
    float halfLength = 0.5f, halfWidth = 0.5f;
  };
  std::vector<Body> bodies_;  // moving bodies that are not traffic, refreshed now and then
  float bodiesAge_ = 1e9f;
  // The view, looked up with the bodies: finding the main camera walks the whole scene.
  engine::Ref<engine::Camera> view_;
  std::vector<TrafficObstacle> obstacles_;
  ObstacleIndex nearIndex_;  // of obstacles_, while the cars drive
  SceneBodies sceneBodies_;
  JunctionClaims junctions_;
  std::uint32_t rng_ = 1;
  int spawned_ = 0;
};

}  // namespace kits
