// libFuzzer target: any bytes as the mediation document, applied to a live ads manager as the
// built-in copy would be, then read back through the mediation report that the debugger and
// --ads-report show.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "ads/kavo_logs_manager.h"
#include "ads/mediation_report.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/web/config_server.h"

namespace {

// One engine and one manager for the whole run; each input starts from the scene's values.
kavo::KavoAdsManager& Manager() {
  static kavo::KavoAdsManager* manager = nullptr;
  static engine::Engine* engine = [] {
    engine::ConfigServer::offline = true;
    auto* e = new engine::Engine();  // lives as long as the process
    e->CreateScene("Splash", [](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
      manager = &root.AddComponent<kavo::KavoAdsManager>();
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
  kavo::KavoAdsManager& manager = Manager();
  manager._AllEnabled = false;
  manager._TestMode = false;
  manager._kavoAdNetworkIDS = {};
  manager._kavoAdType.reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavo::AdMediationServerController::Instance().populateKavoAdsParamsFromFile(text, manager);
  (void)kavo::RenderMediationReport(kavo::BuildMediationReport());
  return 0;
}
