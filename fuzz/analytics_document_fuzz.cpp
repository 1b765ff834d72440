// libFuzzer target: any bytes as the analytics document, applied to a live analytics manager as
// the built-in copy would be (switch, debug mode, the networks' identifiers, the configuration
// notification), then applied once more as a downloaded answer is, straight from its parse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/kavo_logs_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/json/json_node.h"
#include "engine/web/config_server.h"

namespace {

// One engine and one manager for the whole run; each input starts from the scene's values.
kavo::KavoAnalyticsManager& Manager() {
  static kavo::KavoAnalyticsManager* manager = nullptr;
  static engine::Engine* engine = [] {
    engine::ConfigServer::offline = true;
    auto* e = new engine::Engine();  // lives as long as the process
    e->CreateScene("Splash", [](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
      manager = &root.AddComponent<kavo::KavoAnalyticsManager>();
      manager->SetEnabled(false);  // no start-up download
    });
    return e;
  }();
  (void)engine;
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::ClearSinks();
  kavo::KavoAnalyticsManager& manager = Manager();
  manager._AnalyticsEnabled = false;
  manager._DebugMode = false;
  manager._adAnalyticsIDS = {};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto& controller = kavo::KavoAnalyticsServerController::Instance();
  controller.populateKavoAnalyticsParamsFromFile(text, manager);
  if (const auto document = engine::JsonNode::Parse(text)) controller.populateKavoAnalyticsParamsFromResponse(*document, manager);
  return 0;
}
