// A whole frame of each menu screen as the desktop game makes it, at 1280 x 720: the step of the
// main-menu scene and the drawing of its canvases by the window's painters on SDL's software
// renderer, which needs no display. Each screen is opened the way a player opens it; the house
// interstitial's panel is shown as the mediation shows it. The counters split the time between
// the update and the drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/drawn_frame_times.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui.h"
#include "engine/web/config_server.h"
#include "frontend/headless_picture.h"
#include "game/state/pref_keys.h"
#include "scenes/scene_registry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The main menu on a fresh data folder, offline, past its first second.
class OpenMenu {
 public:
  OpenMenu() : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3") {
    engine::ConfigServer::offline = true;
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    engine::Prefs::SetInt(rescue::keys::kMainCutScene, 1);
    engine::Prefs::SetInt(rescue::keys::kTotalLevelsUnlock, 15);
    engine_ = std::make_unique<engine::Engine>();
    rescue::scenes::RegisterGameScenes(*engine_);
    engine_->LoadSceneNow("MainMenu");
    for (int i = 0; i < 60; ++i) engine_->Step(kFrame);
  }
  ~OpenMenu() {
    engine_.reset();
    engine::Prefs::Bind(nullptr);
    engine::ConfigServer::offline = false;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  engine::Engine& engine() { return *engine_; }
  bool Press(const std::string& path) {
    engine::GameObject* o = engine_->FindPath(path, false);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    const bool pressed = button && button->Press();
    for (int i = 0; i < 240; ++i) engine_->Step(kFrame);  // the screen settles; ads close
    return pressed;
  }

 private:
  std::filesystem::path folder_;
  engine::SettingsStore store_;
  std::unique_ptr<engine::Engine> engine_;
};

void RunFrames(benchmark::State& state, const std::vector<std::string>& presses, const char* shownObject = nullptr) {
  OpenMenu menu;
  for (const std::string& path : presses)
    if (!menu.Press(path)) {
      state.SkipWithError(("could not press " + path).c_str());
      return;
    }
  if (shownObject) {
    if (engine::GameObject* o = menu.engine().FindPath(shownObject, true)) o->SetActive(true);
  }
  frontend::HeadlessPainter painter(1280, 720);
  bench::DrawnFrameTimes times;
  for (auto _ : state)
    if (!times.Frame(state, painter, menu.engine(), [&] { menu.engine().Step(kFrame); })) break;
  times.Report(state);
}

void BM_MainMenuDrawn(benchmark::State& state) { RunFrames(state, {}); }
void BM_VehicleScreenDrawn(benchmark::State& state) {
  RunFrames(state, {"mainMenuPanel/ModeSelection_Panel", "modeSelection_Panel/ModeSelection_0"});
}
void BM_LevelGridDrawn(benchmark::State& state) {
  RunFrames(state, {"mainMenuPanel/ModeSelection_Panel", "modeSelection_Panel/ModeSelection_0", "ambulance_Selection/Next_Level"});
}
void BM_ShopDrawn(benchmark::State& state) { RunFrames(state, {"mainMenuPanel/PlayerBuy_Panel"}); }
void BM_HouseInterstitialDrawn(benchmark::State& state) { RunFrames(state, {}, "_interstitialPanel"); }
BENCHMARK(BM_MainMenuDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_VehicleScreenDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_LevelGridDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_ShopDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_HouseInterstitialDrawn)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
