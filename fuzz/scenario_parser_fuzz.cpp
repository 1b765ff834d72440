// libFuzzer target: any bytes as a scenario file, run by the scenario runner against a small
// scene (a canvas with a text, a button, a hidden object) with stored settings in memory. Frames
// of 100 s keep every command within a few hundred frames, so an input runs in milliseconds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenario_runner.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "engine/web/config_server.h"

namespace {

constexpr double kFrameSeconds = 100;

struct World {
  World() : store(":memory:") {
    engine::ConfigServer::offline = true;
    engine::Prefs::Bind(&store);
    engine.RegisterScene("Menu", [](engine::Scene& s) {
      auto& canvas = engine::UiCanvas(s, "Canvas");
      auto& panel = engine::UiPanel(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {400, 300}, engine::Color::Black());
      engine::UiText(panel, "title", "Hello there", {0.5f, 0}, {0, 30}, {300, 40});
      engine::GameObject& later = s.CreateObject("later");
      later.SetActive(false);
      engine::UiButton(panel, "Open", "Open", {0.5f, 1}, {0, -40}, {200, 50}, [&later] { later.SetActive(true); });
    });
    engine.LoadSceneNow("Menu");
    hooks.setMode = [this](int n) { mode = n; };
    hooks.setLevel = [this](int n) { level = n; };
    hooks.mode = [this] { return mode; };
    hooks.level = [this] { return level; };
    hooks.eventCount = [](const std::string&) { return 0; };
    hooks.markEvents = [] {};
    hooks.autopilot = [](bool) { return false; };
  }
  engine::SettingsStore store;
  engine::Engine engine;
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  rescue::app::ScenarioHooks hooks;
  int mode = 1;
  int level = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();  // lives as long as the process
  engine::Log::ClearSinks();
  engine::Log::AddSink(world->log);
  world->log->Clear();
  rescue::app::ScenarioRunner runner(world->engine, world->log, world->hooks, kFrameSeconds);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream verdict;
  runner.Run("fuzz.scn", script, verdict);
  return 0;
}
