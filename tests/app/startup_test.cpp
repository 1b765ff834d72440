// Start-up against a configuration server that takes the requests and never answers: the
// first frame waits for the documents side by side, the wait costs no game time, and the game
// goes on from the built-in documents on the virtual clock as if the server had answered at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/mediation_report.h"
#include "app/config_server_setup.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "engine/web/config_server.h"
#include "engine/web/web_settings.h"
#include "game/state/pref_keys.h"
#include "scenes/scene_registry.h"
#include "sdks/ad_stand_ins.h"
#include "tests/support/loopback_server.h"

namespace {

using rescue::testing::LoopbackServer;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : folder(engine::MakeTemporaryDataFolder()), store(folder / "settings.sqlite3") {
    engine::Prefs::Bind(&store);
    engine::Application::SetDataFolder(folder);
    engine::Audio::SetBackend(nullptr);
    sdks::ResetAdStandIns();
  }
  ~StartupTest() override {
    engine::ConfigServer::baseUrl = savedBase;
    engine::ConfigServer::offline = savedOffline;
    engine::WebSettings::blockingTimeoutSeconds = savedBound;
    sdks::ResetAdStandIns();
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
  engine::SettingsStore store;
  const std::string savedBase = engine::ConfigServer::baseUrl;
  const bool savedOffline = engine::ConfigServer::offline;
  const double savedBound = engine::WebSettings::blockingTimeoutSeconds;
};

TEST_F(StartupTest, ASilentServerHoldsTheFirstFrameButCostsNoGameTime) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  const std::string file = engine::Application::identifier() + ".json";
  server.Set("/AdsMediation/" + file, LoopbackServer::Hang());
  server.Set("/KavoAnalytics/" + file, LoopbackServer::Hang());
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::ConfigServer::offline = false;
  engine::WebSettings::blockingTimeoutSeconds = 0.2;
  constexpr double kFrame = 1.0 / 60.0;

  // The opening cut scene has been seen: the splash goes straight to the menus.
  engine::Prefs::SetInt(rescue::keys::kMainCutScene, 1);
  engine::Engine engine;
  rescue::scenes::RegisterGameScenes(engine);
  const std::string first = rescue::scenes::FirstSceneName(engine);
  engine.LoadScene(first);
  rescue::app::PrefetchPackageDocuments();
  engine.Step(kFrame);
  rescue::app::DropUnusedPrefetches();

  EXPECT_DOUBLE_EQ(engine::Time::unscaledTime(), kFrame) << "the wait took game time";
  EXPECT_EQ(server.Hits("/AdsMediation/" + file), 1);
  EXPECT_EQ(server.Hits("/KavoAnalytics/" + file), 1);
  EXPECT_EQ(kavo::BuildMediationReport().source, "built-in");

  // The game then runs on as it would have: the splash hands over to the menus three seconds on.
  ASSERT_EQ(first, "Splash");
  while (engine::Time::unscaledTime() < 2.9) engine.Step(kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  while (engine::Time::unscaledTime() < 3.0 + 2 * kFrame) engine.Step(kFrame);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  engine.SendApplicationQuit();
}

}  // namespace
