// libFuzzer target: any bytes as the mediation document, applied to a live ads manager as the
// built-in copy would be, then read back through the mediation report that the debugger and
// --ads-report show.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "ads/mediation_report.h"
#include "engine/app/log.h"
#include "fuzz/package_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::ClearSinks();
  kavo::KavoAdsManager& manager = fuzz::PackageManager<kavo::KavoAdsManager>();
  manager._AllEnabled = false;
  manager._TestMode = false;
  manager._kavoAdNetworkIDS = {};
  manager._kavoAdType.reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavo::AdMediationServerController::Instance().populateKavoAdsParamsFromFile(text, manager);
  (void)kavo::RenderMediationReport(kavo::BuildMediationReport());
  return 0;
}
