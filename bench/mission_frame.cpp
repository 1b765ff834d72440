// One headless frame of a running mission in the gameplay scene "Env": the whole city with its
// traffic and crowds, the panels, the level set-up and the autopilot driving the ambulance
// between the checkpoints of a long level. A three-minute mission (10 800 frames) has to
// simulate in under two seconds, so a frame has to stay under 200 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "game/constant.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/pause.h"
#include "kits/autopilot/autopilot.h"
#include "kits/car/car_controller.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/walker/pedestrian.h"
#include "menus/level_controller.h"
#include "scenes/scene_registry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMode = 0;
constexpr int kLevel = 15;  // eight checkpoints, stones in the quarry

class Mission {
 public:
  Mission() : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3") {
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    engine_ = std::make_unique<engine::Engine>();
    rescue::scenes::RegisterGameScenes(*engine_);
    Restart();
  }
  ~Mission() {
    kits::Autopilot::SetEnabled(false);
    engine_.reset();
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A fresh mission, run until the player drives the ambulance through the traffic.
  void Restart() {
    rescue::Constant::SelectedMode = kMode;
    rescue::LevelController::SelectedLevel = kLevel;
    kits::Autopilot::SetEnabled(true);
    engine_->LoadSceneNow("Env");
    while (!kits::CarController::Controlled()) engine_->Step(kFrame);
    for (int i = 0; i < 180; ++i) engine_->Step(kFrame);
  }

  void Frame() { engine_->Step(kFrame); }

  bool Over() const {
    auto* levels = rescue::LevelManager::instance.Get();
    auto* mission = levels ? levels->gameController.Get() : nullptr;
    return !mission || mission->lastOverCheck || !mission->completeCheck;
  }

  int Cars() const {
    auto* spawner = engine_->FindObjectOfType<kits::TrafficSpawner>();
    return spawner ? spawner->CarCount() : 0;
  }
  int Walkers() const { return static_cast<int>(engine_->FindObjectsOfType<kits::Pedestrian>().size()); }

 private:
  std::filesystem::path folder_;
  engine::SettingsStore store_;
  std::unique_ptr<engine::Engine> engine_;
};

void BM_MissionFrame(benchmark::State& state) {
  Mission mission;
  std::int64_t frames = 0, restarts = 0;
  for (auto _ : state) {
    mission.Frame();
    ++frames;
    if (mission.Over()) {
      state.PauseTiming();
      mission.Restart();
      ++restarts;
      state.ResumeTiming();
    }
  }
  state.counters["cars"] = mission.Cars();
  state.counters["walkers"] = mission.Walkers();
  state.counters["restarts"] = static_cast<double>(restarts);
  // Seconds of mission simulated per second of CPU.
  state.counters["speedup"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
