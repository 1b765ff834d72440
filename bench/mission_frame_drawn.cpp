// A whole frame of a running mission as the desktop game makes it, at 1280 x 720: the step of
// the gameplay scene (city, traffic, crowds, the autopilot driving) and the drawing of the world,
// the HUD, the mini-map and the labels by the window's painters on SDL's software renderer, which
// needs no display. The platform asks for 300 frames a second: under 3.3 ms a frame. The
// counters split the time between the update and the drawing. The second benchmark paints the
// still city shape by shape every frame instead of copying it from its layer, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "frontend/headless_picture.h"
#include "game/constant.h"
#include "game/game_controller.h"
#include "game/level_manager.h"
#include "kits/autopilot/autopilot.h"
#include "kits/car/car_controller.h"
#include "kits/traffic/traffic_spawner.h"
#include "menus/level_controller.h"
#include "scenes/scene_registry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMode = 0;
constexpr int kLevel = 15;

class DrawnMission {
 public:
  explicit DrawnMission(bool cityLayer)
      : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3"), painter_(1280, 720, cityLayer) {
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    engine_ = std::make_unique<engine::Engine>();
    rescue::scenes::RegisterGameScenes(*engine_);
    Restart();
  }
  ~DrawnMission() {
    kits::Autopilot::SetEnabled(false);
    engine_.reset();
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void Restart() {
    rescue::Constant::SelectedMode = kMode;
    rescue::LevelController::SelectedLevel = kLevel;
    kits::Autopilot::SetEnabled(true);
    engine_->LoadSceneNow("Env");
    while (!kits::CarController::Controlled()) engine_->Step(kFrame);
    for (int i = 0; i < 180; ++i) engine_->Step(kFrame);
  }

  void Update() { engine_->Step(kFrame); }
  bool Draw() { return painter_.Paint(*engine_); }

  bool Over() const {
    auto* levels = rescue::LevelManager::instance.Get();
    auto* mission = levels ? levels->gameController.Get() : nullptr;
    return !mission || mission->lastOverCheck || !mission->completeCheck;
  }
  int Cars() const {
    auto* spawner = engine_->FindObjectOfType<kits::TrafficSpawner>();
    return spawner ? spawner->CarCount() : 0;
  }

 private:
  std::filesystem::path folder_;
  engine::SettingsStore store_;
  std::unique_ptr<engine::Engine> engine_;
  frontend::HeadlessPainter painter_;
};

void RunFrames(benchmark::State& state, bool cityLayer) {
  DrawnMission mission(cityLayer);
  using Clock = std::chrono::steady_clock;
  double updateSeconds = 0, drawSeconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    mission.Update();
    const auto drawn = Clock::now();
    if (!mission.Draw()) {
      state.SkipWithError("no software renderer");
      break;
    }
    const auto end = Clock::now();
    updateSeconds += std::chrono::duration<double>(drawn - start).count();
    drawSeconds += std::chrono::duration<double>(end - drawn).count();
    ++frames;
    if (mission.Over()) {
      state.PauseTiming();
      mission.Restart();
      state.ResumeTiming();
    }
  }
  if (frames > 0) {
    state.counters["update_us"] = updateSeconds / static_cast<double>(frames) * 1e6;
    state.counters["draw_us"] = drawSeconds / static_cast<double>(frames) * 1e6;
  }
  state.counters["cars"] = mission.Cars();
}
void BM_MissionFrameDrawn(benchmark::State& state) { RunFrames(state, true); }
void BM_MissionFrameDrawnShapeByShape(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_MissionFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_MissionFrameDrawnShapeByShape)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
