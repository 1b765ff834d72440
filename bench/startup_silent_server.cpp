// The game's first frame against a configuration server that takes connections and never
// answers. The package's documents hold that frame until each request gives up after the
// --http-timeout bound; sent together before the frame, they hold it for one bound plus a little
// in all, not one bound per document. Reports the wall-clock length of the first frame and of
// the run to the first scene's fourth second (the splash's "MainMenu" comes after three).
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

  double firstFrame = 0, toFourSeconds = 0;
  for (auto _ : state) {
    engine::Engine engine;
    rescue::scenes::RegisterGameScenes(engine);
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScene(rescue::scenes::FirstSceneName(engine));
    rescue::app::PrefetchPackageDocuments();
    engine.Step(kFrame);
    rescue::app::DropUnusedPrefetches();
    const auto afterFirst = std::chrono::steady_clock::now();
    const double end = engine::Time::unscaledTime() + 4.0;
    while (engine::Time::unscaledTime() < end) engine.Step(kFrame);
    const auto afterFour = std::chrono::steady_clock::now();
    firstFrame += std::chrono::duration<double>(afterFirst - start).count();
    toFourSeconds += std::chrono::duration<double>(afterFour - start).count();
    engine.SendApplicationQuit();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bound_s"] = bound;
  state.counters["first_frame_s"] = firstFrame / n;
  state.counters["to_4s_virtual_s"] = toFourSeconds / n;
  engine::Prefs::Bind(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_FirstFrameAgainstASilentServer)->Arg(500)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
