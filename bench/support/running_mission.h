#pragma once
// A long mission of the gameplay scene "Env" running headless for benchmarks: stored settings on
// a fresh data folder, the game's scenes, and the autopilot driving the ambulance between the
// checkpoints of level 15 (eight checkpoints, stones in the quarry) through the traffic.
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "kits/car/car_controller.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/walker/pedestrian.h"
#include "menus/level_controller.h"
#include "scenes/scene_registry.h"

namespace bench {

class RunningMission {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kMode = 0;
  static constexpr int kLevel = 15;

  RunningMission() : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3") {
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    engine_ = std::make_unique<engine::Engine>();
    rescue::scenes::RegisterGameScenes(*engine_);
    Restart();
  }
  ~RunningMission() {
    kits::Autopilot::SetEnabled(false);
    engine_.reset();
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  RunningMission(const RunningMission&) = delete;
  RunningMission& operator=(const RunningMission&) = delete;

  // A fresh mission, run until the player drives the ambulance through the traffic.
  void Restart() {
    rescue::Constant::SelectedMode = kMode;
    rescue::LevelController::SelectedLevel = kLevel;
    kits::Autopilot::SetEnabled(true);
    engine_->LoadSceneNow("Env");
    while (!kits::CarController::Controlled()) engine_->Step(kFrame);
    for (int i = 0; i < 180; ++i) engine_->Step(kFrame);
  }

  // Out of line, so that a profiler can count the frames apart from the set-up.
  [[gnu::noinline]] void Frame() { engine_->Step(kFrame); }
  engine::Engine& engine() { return *engine_; }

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

}  // namespace bench
