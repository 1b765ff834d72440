// One headless frame of a busy town: an 8 x 8 road grid with its buildings, 30 traffic cars,
// 30 pedestrians and the player's car driven by the autopilot from checkpoint to checkpoint.
// The mission frame has to fit in 200 us; this is the kits' share of it.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "kits/autopilot/autopilot.h"
#include "kits/camera/follow_camera.h"
#include "kits/car/car_controller.h"
#include "kits/layers.h"
#include "kits/minimap/mini_map.h"
#include "kits/roads/road_network.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/walker/walker_group.h"

namespace {

constexpr int kGrid = 8;
constexpr float kBlock = 30;
constexpr double kFrame = 1.0 / 60.0;

// Plays the game's part: once the car has parked in the checkpoint for a moment, the
// checkpoint moves to another road so the autopilot keeps driving.
class CheckpointMover : public engine::Component {
 public:
  engine::GameObject* checkpoint = nullptr;
  kits::RoadNetwork* roads = nullptr;
  int reached = 0;
  void Update() override {
    if (kits::Autopilot::IsEnabled() && engine::Engine::Current().FindObjectOfType<kits::Autopilot>()->mode() ==
                                            kits::Autopilot::Mode::Parked) {
      if ((parkedFor_ += engine::Time::deltaTime()) < 1) return;
      parkedFor_ = 0;
      ++reached;
      std::uniform_int_distribution<int> node(0, roads->NodeCount() - 1);
      const int a = node(rng_);
      const auto& ways = roads->Neighbors(a);
      const int b = ways[static_cast<std::size_t>(node(rng_)) % ways.size()];
      checkpoint->SetActive(false);
      checkpoint->transform.SetPosition((roads->NodePosition(a) + roads->NodePosition(b)) * 0.5f);
      checkpoint->SetActive(true);
    }
  }

 private:
  float parkedFor_ = 0;
  std::mt19937 rng_{3};
};

void BuildTown(engine::Scene& s) {
  engine::GameObject& roadsObject = s.CreateObject("Roads");
  auto& roads = roadsObject.AddComponent<kits::RoadNetwork>();
  roads.Grid(kGrid, kGrid, kBlock, {});
  for (const engine::Vec3& c : kits::GridBlockCentres(kGrid, kGrid, kBlock, {})) {
    engine::GameObject& b = s.CreateObject("Building");
    b.layer = kits::layers::Buildings;
    b.transform.SetPosition(c);
    b.AddComponent<engine::BoxCollider>().size = {kBlock - roads.roadWidth, 4, kBlock - roads.roadWidth};
    b.AddComponent<engine::ShapeRenderer>().size = {kBlock - roads.roadWidth, kBlock - roads.roadWidth};
  }
  const engine::Vec3 centre{kBlock * (kGrid - 1) * 0.5f, 0, kBlock * (kGrid - 1) * 0.5f};

  engine::GameObject& spawner = s.CreateObject("trafficSpawner");
  spawner.transform.SetPosition(centre);
  spawner.AddComponent<kits::TrafficSpawner>().spawnRadius = 100;

  engine::GameObject& crowd = s.CreateObject("civiliansWalk");
  crowd.CreateChild("Props");
  kits::WalkerGroupOptions options;
  options.spawnRadius = 60;
  kits::WalkerGroup::Spawn(crowd.CreateChild("Walkers"), 30, centre, options);

  engine::GameObject& car = s.CreateObject("Car");
  car.transform.SetPosition({1, 0, 10});
  kits::CarController::AddTo(car);
  engine::GameObject& camera = s.CreateObject("rcCamera");
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<kits::FollowCamera>().target = &car;

  engine::GameObject& checkpoint = s.CreateObject("CheckPoint_1");
  checkpoint.tag = "CheckPoint";
  checkpoint.layer = kits::layers::Triggers;
  checkpoint.transform.SetPosition({kBlock * 5, 0, kBlock * 4 + 15});
  auto& zone = checkpoint.AddComponent<engine::BoxCollider>();
  zone.size = {7, 1, 7};
  zone.isTrigger = true;

  engine::GameObject& game = s.CreateObject("Game");
  game.AddComponent<kits::Autopilot>();
  auto& mover = game.AddComponent<CheckpointMover>();
  mover.checkpoint = &checkpoint;
  mover.roads = &roads;
}

void BM_KitsFrame(benchmark::State& state) {
  engine::Input::ReleaseAll();
  engine::Engine e;
  kits::SetUpLayers();
  e.CreateScene("Town", BuildTown);
  kits::MiniMap& map = kits::MiniMap::Create();
  map.markers = {e.Find("Car")};
  kits::Autopilot::SetEnabled(true);
  e.RunFrames(120, kFrame);  // traffic out and the car on its way
  for (auto _ : state) e.Step(kFrame);
  // Time per iteration is the time per frame; these say the frame did what it should.
  state.counters["checkpoints"] = e.FindObjectOfType<CheckpointMover>()->reached;
  state.counters["traffic"] = e.FindObjectOfType<kits::TrafficSpawner>()->CarCount();
  kits::Autopilot::SetEnabled(false);
  engine::Physics::ResetLayerCollisions();
}
BENCHMARK(BM_KitsFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
