// libFuzzer target: any bytes as the analytics document, applied to a live analytics manager as
// the built-in copy would be (switch, debug mode, the networks' identifiers, the configuration
// notification), then applied once more as a downloaded answer is, straight from its parse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analytics/kavo_analytics_manager.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/log.h"
#include "engine/json/json_node.h"
#include "fuzz/package_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::ClearSinks();
  kavo::KavoAnalyticsManager& manager = fuzz::PackageManager<kavo::KavoAnalyticsManager>();
  manager._AnalyticsEnabled = false;
  manager._DebugMode = false;
  manager._adAnalyticsIDS = {};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto& controller = kavo::KavoAnalyticsServerController::Instance();
  controller.populateKavoAnalyticsParamsFromFile(text, manager);
  if (const auto document = engine::JsonNode::Parse(text)) controller.populateKavoAnalyticsParamsFromResponse(*document, manager);
  return 0;
}
