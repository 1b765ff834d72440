// The game from its first frame to the main menu, headless, against a promotion server whose
// group lists many apps. Two costs are reported:
// - with every picture a 2048 x 2048 file: the resident memory once both picture loads are done
//   (peak and at the end), which stays flat however many apps are listed, since only the first
//   20 are taken and each picture is kept at the size it is drawn at;
// - with picture requests that are taken and never answered: the wall-clock time until the
//   menus came up and until the fetch had ended, one --http-timeout bound in all.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/config_server_setup.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/time/time.h"
#include "engine/web/config_server.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "game/state/pref_keys.h"
#include "scenes/scene_registry.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_pictures.h"

namespace {

using rescue::testing::LoopbackServer;
constexpr double kFrame = 1.0 / 60.0;

// "VmHWM" (peak) or "VmRSS" (now) of this process, in MB.
double ResidentMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kb = 0;
    if (key == std::string(field) + ":" && status >> kb) return kb / 1024.0;
  }
  return 0;
}

// Starts the peak over from the resident memory now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

LoopbackServer::Answer Picture(const std::string& bytes, const char* type) {
  LoopbackServer::Answer a = LoopbackServer::Body(bytes);
  a.contentType = type;
  return a;
}

std::string App(int i) { return "com.maker.app" + std::to_string(i); }

void ServeGroup(LoopbackServer& server, int apps, const LoopbackServer::Answer& icon, const LoopbackServer::Answer& picture) {
  server.Set("/CrossPromotion/GroupsController.php", LoopbackServer::Body("Group1"));
  server.Set("/CrossPromotion/EnableController.php", LoopbackServer::Body("1"));
  std::string list = R"({"Group1":[)";
  for (int i = 0; i < apps; ++i) {
    list += (i ? ",\"" : "\"") + App(i) + '"';
    server.Set("/CrossPromotion/Icons/" + App(i) + ".png", icon);
    server.Set("/CrossPromotion/Interstitials/" + App(i) + ".jpg", picture);
  }
  server.Set("/CrossPromotion/MoreApps.json", LoopbackServer::Body(list + "]}"));
}

// The game's stored settings in a fresh folder, for one benchmark.
class GameData {
 public:
  GameData() : folder_(engine::MakeTemporaryDataFolder()), store_(folder_ / "settings.sqlite3") {
    engine::Prefs::Bind(&store_);
    engine::Application::SetDataFolder(folder_);
    engine::Audio::SetBackend(nullptr);
    engine::WebSettings::holdFramesWhileInFlight = true;
    // The opening cut scene counts as seen, so that the splash goes straight to the menus.
    engine::Prefs::SetInt(rescue::keys::kMainCutScene, 1);
  }
  ~GameData() {
    engine::Prefs::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::filesystem::path folder_;
  engine::SettingsStore store_;
};

void BM_ResidentMemoryWithManyBigPictureApps(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  LoopbackServer server;
  // Pictures of one colour: small files (the server keeps a copy per app) of full size.
  ServeGroup(server, apps, Picture(rescue::testing::PngOf(2048, 2048, 0xE02020FF), "image/png"),
             Picture(rescue::testing::JpegOf(2048, 2048, 0x20C040FF), "image/jpeg"));
  GameData data;
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::WebSettings::blockingTimeoutSeconds = 30;
  engine::WebSettings::maxBodyBytes = 32 * 1024 * 1024;
  double peak = 0, end = 0, before = 0;
  for (auto _ : state) {
    before = ResidentMb("VmRSS");
    ResetPeak();
    engine::Engine engine;
    rescue::scenes::RegisterGameScenes(engine);
    bool loaded = false;
    auto token = kavo::CrossPromotionServerController::_onInterstitialLoaded.Subscribe([&](const auto&) { loaded = true; });
    engine.LoadScene(rescue::scenes::FirstSceneName(engine));
    // Until the pictures are in and the menus are up, or a minute of game time.
    while (!(loaded && engine.activeSceneName() == "MainMenu") && engine::Time::unscaledTime() < 60.0) engine.Step(kFrame);
    peak = ResidentMb("VmHWM");
    end = ResidentMb("VmRSS");
    if (!loaded) state.SkipWithError("the interstitial pictures never arrived");
    kavo::CrossPromotionServerController::_onInterstitialLoaded.Unsubscribe(token);
    engine.SendApplicationQuit();
  }
  state.counters["apps_listed"] = apps;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_peak_mb"] = peak;
  state.counters["rss_loaded_mb"] = end;
  state.counters["game_mb"] = end - before;  // what the run added and kept
}

BENCHMARK(BM_ResidentMemoryWithManyBigPictureApps)->Arg(20)->Arg(60)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainMenuWithManyAppsWhosePicturesNeverAnswer(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const double bound = static_cast<double>(state.range(1)) / 1000.0;
  LoopbackServer server;
  ServeGroup(server, apps, LoopbackServer::Hang(), LoopbackServer::Hang());
  GameData data;
  engine::ConfigServer::baseUrl = server.Url("/");
  engine::WebSettings::blockingTimeoutSeconds = bound;
  double menuWall = 0, fetchWall = 0;
  for (auto _ : state) {
    engine::Engine engine;
    rescue::scenes::RegisterGameScenes(engine);
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScene(rescue::scenes::FirstSceneName(engine));
    rescue::app::PrefetchPackageDocuments();
    engine.Step(kFrame);
    rescue::app::DropUnusedPrefetches();
    while (engine.activeSceneName() != "MainMenu" && engine::Time::unscaledTime() < 60.0) engine.Step(kFrame);
    menuWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The fetch is over once nothing of it is in flight any more.
    while (engine::WebRequest::InFlightCount() > 0 && engine::Time::unscaledTime() < 600.0) engine.Step(kFrame);
    fetchWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.SendApplicationQuit();
  }
  server.Release();
  state.counters["apps_listed"] = apps;
  state.counters["bound_s"] = bound;
  state.counters["menu_wall_s"] = menuWall;
  state.counters["fetch_wall_s"] = fetchWall;
}

BENCHMARK(BM_MainMenuWithManyAppsWhosePicturesNeverAnswer)
    ->Args({300, 1000})
    ->Args({300, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
