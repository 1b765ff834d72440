#pragma once
// What every game-level fixture starts from: stored settings on a fresh data folder, the
// application's identity and platform, silent audio, an empty analytics journal, and the shared
// selection state (mode 1, level 0). The folder is removed again when the fixture ends.
#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "game/state/constant.h"
#include "menus/level_controller.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

struct FreshGameState {
  FreshGameState() : dataFolder(engine::MakeTemporaryDataFolder()) {
    store = std::make_unique<engine::SettingsStore>(dataFolder / "settings.sqlite3");
    engine::Prefs::Bind(store.get());
    engine::Application::SetDataFolder(dataFolder);
    engine::Application::SetIdentifier("com.example.rescue");
    engine::Application::SetPlatform(engine::Platform::Linux);
    engine::Application::ClearOpenedLinks();
    engine::Audio::SetBackend(nullptr);
    engine::Audio::recorder()->Clear();
    sdks::AnalyticsJournal::Reset();
    sdks::AnalyticsJournal::Mark();
    Constant::SelectedMode = 1;
    LevelController::SelectedLevel = 0;
  }
  ~FreshGameState() {
    engine::Prefs::Bind(nullptr);
    sdks::AnalyticsJournal::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
  }
  FreshGameState(const FreshGameState&) = delete;
  FreshGameState& operator=(const FreshGameState&) = delete;

  std::filesystem::path dataFolder;
  std::unique_ptr<engine::SettingsStore> store;
};

}  // namespace rescue::testing
