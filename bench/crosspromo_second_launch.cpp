// The game from its first frame to the main menu with the cross promotion loaded, headless,
// launched twice on one data folder against a loopback server holding the demo content with the
// validators a real server sends. Reports the bytes (status lines, headers and bodies of the
// answers) and the requests of each launch: the second one revalidates the list and pictures kept
// in the HTTP cache, and downloads only the two start-up documents whole.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "app/config_server_setup.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "engine/web/config_server.h"
#include "engine/web/http_cache.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "game/state/pref_keys.h"
#include "scenes/scene_registry.h"
#include "tests/support/demo_content.h"
#include "tests/support/loopback_server.h"

namespace {

using rescue::testing::LoopbackServer;
constexpr double kFrame = 1.0 / 60.0;

// One launch: the game's start-up steps until the pictures are in and nothing is in flight.
bool Launch(const std::filesystem::path& folder, bool useCache) {
  engine::SettingsStore store(folder / "settings.sqlite3");
  engine::Prefs::Bind(&store);
  engine::Prefs::SetInt(rescue::keys::kMainCutScene, 1);  // straight to the menus
  std::optional<engine::HttpCache> cache;
  if (useCache) cache.emplace(folder / engine::HttpCache::kFileName);
  engine::HttpCache::Use(cache ? &*cache : nullptr);
  bool loaded = false;
  {
    engine::Engine engine;
    rescue::scenes::RegisterGameScenes(engine);
    auto token = kavo::CrossPromotionServerController::_onInterstitialLoaded.Subscribe([&](const auto&) { loaded = true; });
    engine.LoadScene(rescue::scenes::FirstSceneName(engine));
    rescue::app::PrefetchPackageDocuments();
    engine.Step(kFrame);
    rescue::app::DropUnusedPrefetches();
    const double start = engine::Time::unscaledTime();
    while (!(loaded && engine::WebRequest::InFlightCount() == 0) && engine::Time::unscaledTime() < start + 60.0) engine.Step(kFrame);
    kavo::CrossPromotionServerController::_onInterstitialLoaded.Unsubscribe(token);
    engine.SendApplicationQuit();
  }
  engine::HttpCache::Use(nullptr);
  engine::Prefs::Bind(nullptr);
  return loaded;
}

void BM_BytesOfAFirstAndASecondLaunch(benchmark::State& state) {
  const bool useCache = state.range(0) != 0;
  LoopbackServer server;
  rescue::testing::ServeDemoContent(server);
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::Audio::SetBackend(nullptr);
  engine::WebSettings::holdFramesWhileInFlight = true;
  engine::WebSettings::blockingTimeoutSeconds = 30;
  double firstBytes = 0, firstRequests = 0, secondBytes = 0, secondRequests = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = engine::MakeTemporaryDataFolder();
    engine::Application::SetDataFolder(folder);
    const std::size_t bytes0 = server.BytesSent();
    const int requests0 = server.TotalHits();
    const bool first = Launch(folder, useCache);
    const std::size_t bytes1 = server.BytesSent();
    const int requests1 = server.TotalHits();
    const bool second = Launch(folder, useCache);
    firstBytes = static_cast<double>(bytes1 - bytes0);
    firstRequests = requests1 - requests0;
    secondBytes = static_cast<double>(server.BytesSent() - bytes1);
    secondRequests = server.TotalHits() - requests1;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!first || !second) state.SkipWithError("the interstitial pictures never arrived");
  }
  state.counters["first_bytes"] = firstBytes;
  state.counters["first_requests"] = firstRequests;
  state.counters["second_bytes"] = secondBytes;
  state.counters["second_requests"] = secondRequests;
  state.counters["second_pct"] = firstBytes > 0 ? 100.0 * secondBytes / firstBytes : 0;
}

// 1: with the HTTP cache (the game's default); 0: --no-cache.
BENCHMARK(BM_BytesOfAFirstAndASecondLaunch)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
