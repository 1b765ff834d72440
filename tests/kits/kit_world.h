#pragma once
// Small worlds for the kit tests: a fixture that sets the kits' layer table up and puts the
// shared switches back, a grid town with buildings between its roads, trigger zones that record
// who entered and left them, and the vehicles as the scene builder would make them.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "kits/autopilot/autopilot.h"
#include "kits/layers.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_spawner.h"
#include "tests/support/engine_fixture.h"

namespace kits::testing {

class KitsTest : public rescue::testing::EngineTest {
 protected:
  KitsTest() { SetUpLayers(); }
  ~KitsTest() override {
    Autopilot::SetEnabled(false);
    engine::Physics::ResetLayerCollisions();
    engine::Input::ReleaseAll();
  }
  void Hold(float horizontal, float vertical) {
    engine::Input::SetVirtualAxis("Horizontal", horizontal);
    engine::Input::SetVirtualAxis("Vertical", vertical);
  }
};

// Counts what entered and left a trigger zone, and when.
class ZoneRecorder : public engine::Component {
 public:
  struct Event {
    bool entered;
    std::string who;
    double at;
  };
  std::vector<Event> events;
  void OnTriggerEnter(engine::Collider& other) override { Record(true, other); }
  void OnTriggerExit(engine::Collider& other) override { Record(false, other); }
  int Entries(const std::string& who) const { return Count(true, who); }
  int Exits(const std::string& who) const { return Count(false, who); }
  double FirstEntry(const std::string& who) const {
    for (auto& e : events)
      if (e.entered && e.who == who) return e.at;
    return -1;
  }

 private:
  void Record(bool entered, engine::Collider& other);
  int Count(bool entered, const std::string& who) const;
};

// Counts the collisions a vehicle has with buildings, and how hard the hardest one was.
class CrashRecorder : public engine::Component {
 public:
  int buildingHits = 0;
  float hardestHit = 0;  // impact speed
  void OnCollisionEnter(engine::Collision& c) override;
};

struct Town {
  RoadNetwork* roads = nullptr;
  std::vector<engine::GameObject*> buildings;
};

// Intersections columns x rows, `block` apart from the origin; a building fills every block
// but its roads. Call inside a scene builder.
Town BuildTown(engine::Scene& scene, int columns, int rows, float block, float roadWidth = 8);
engine::GameObject& AddBuilding(engine::Scene& scene, engine::Vec3 at, engine::Vec3 size,
                                int layer = layers::Buildings);
// A static trigger box on the Triggers layer, with a ZoneRecorder.
engine::GameObject& AddZone(engine::Scene& scene, const std::string& name, const std::string& tag, engine::Vec3 at,
                            engine::Vec3 size = {6, 1, 6});
engine::GameObject& AddCar(engine::Scene& scene, engine::Vec3 at, float yaw, bool canControl = true);
// The helicopter and its control canvas (shown when `flying`).
engine::GameObject& AddHeli(engine::Scene& scene, engine::Vec3 at, float yaw, bool flying);
engine::GameObject& AddWalker(engine::Scene& scene, engine::Vec3 at, float yaw);
// One straight road 300 long along z and a spawner half way that keeps a single car on it.
TrafficSpawner& BuildOneCarRoad(engine::Scene& scene, Town& town);

}  // namespace kits::testing
