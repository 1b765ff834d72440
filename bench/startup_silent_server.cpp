// The game's first frame against a configuration server that takes connections and never
// answers. The package's documents hold that frame until each request gives up after the
// --http-timeout bound; sent together before the frame, they hold it for one bound plus a little
// in all, not one bound per document. Reports the wall-clock length of the first frame, and when
// the menus came up (the splash hands over after three seconds of game time), in game time and
// in wall-clock time since the start.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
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
#include "engine/web/web_settings.h"
#include "game/state/pref_keys.h"
#include "scenes/scene_registry.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Listens and never accepts: the kernel completes the connection, nobody ever answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void BM_FirstFrameAgainstASilentServer(benchmark::State& state) {
  const double bound = static_cast<double>(state.range(0)) / 1000.0;
  SilentServer server;
  const auto folder = engine::MakeTemporaryDataFolder();
  engine::SettingsStore store(folder / "settings.sqlite3");
  engine::Prefs::Bind(&store);
  engine::Application::SetDataFolder(folder);
  engine::Audio::SetBackend(nullptr);
  engine::ConfigServer::baseUrl = server.Url();
  engine::WebSettings::blockingTimeoutSeconds = bound;

  // The opening cut scene counts as seen, so that the splash goes straight to the menus.
  engine::Prefs::SetInt(rescue::keys::kMainCutScene, 1);
  double firstFrame = 0, menuWall = 0, menuVirtual = 0;
  for (auto _ : state) {
    engine::Engine engine;
    rescue::scenes::RegisterGameScenes(engine);
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScene(rescue::scenes::FirstSceneName(engine));
    rescue::app::PrefetchPackageDocuments();
    engine.Step(kFrame);
    rescue::app::DropUnusedPrefetches();
    const auto afterFirst = std::chrono::steady_clock::now();
    while (engine.activeSceneName() != "MainMenu" && engine::Time::unscaledTime() < 10.0) engine.Step(kFrame);
    const auto atMenu = std::chrono::steady_clock::now();
    firstFrame += std::chrono::duration<double>(afterFirst - start).count();
    menuWall += std::chrono::duration<double>(atMenu - start).count();
    menuVirtual += engine::Time::unscaledTime();
    engine.SendApplicationQuit();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bound_s"] = bound;
  state.counters["first_frame_s"] = firstFrame / n;
  state.counters["menu_game_s"] = menuVirtual / n;
  state.counters["menu_wall_s"] = menuWall / n;
  engine::Prefs::Bind(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_FirstFrameAgainstASilentServer)->Arg(500)->Arg(4000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
