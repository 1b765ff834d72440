#include "analytics/kavo_analytics_server_controller.h"

#include <optional>

#include "analytics/kavo_analytic_constants.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/log.h"
#include "package/kavo_logs_manager.h"

namespace kavo {

namespace {

using K = KavoAnalyticConstants;

}  // namespace

KavoAnalyticsServerController& KavoAnalyticsServerController::Instance() {
  // Never destroyed: it lives for the run, and outliving the object registry at exit is harmless.
  static auto* controller = new KavoAnalyticsServerController();
  return *controller;
}

KavoAnalyticsServerController::KavoAnalyticsServerController() = default;

void KavoAnalyticsServerController::SendEarly() { download_.SendEarly(); }

void KavoAnalyticsServerController::Reset() { download_.Reset(); }

void KavoAnalyticsServerController::DownloadAllJsonData(KavoAnalyticsManager* analyticsManager) {
  if (!analyticsManager) {
    engine::Log::Error("KavoAnalyticsServerController: DownloadAllJsonData needs an analytics manager; nothing was fetched");
    return;
  }
  DownloadedDocument answer = download_.Fetch(*analyticsManager);
  switch (answer.outcome) {
    case DownloadOutcome::UseBuiltIn:
      analyticsManager->ReadJsonAdsDataFromFile();
      return;
    case DownloadOutcome::NotADocument:
      // The manager keeps its settings, and the built-in copy is not read.
      return;
    case DownloadOutcome::Document:
      populateKavoAnalyticsParamsFromResponse(*answer.document, *analyticsManager);
      return;
  }
}

void KavoAnalyticsServerController::populateKavoAnalyticsParamsFromFile(std::string_view jsonAdsDataString,
                                                                         KavoAnalyticsManager& analyticsManager) {
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(jsonAdsDataString);
  if (!document) {
    PopulateKavoAnalyticsParamsEmpty(analyticsManager);
    return;
  }
  populateKavoAnalyticsParamsFromResponse(*document, analyticsManager);
}

void KavoAnalyticsServerController::PopulateKavoAnalyticsParamsEmpty(KavoAnalyticsManager& analyticsManager) {
  analyticsManager._AnalyticsEnabled = false;
  analyticsManager._DebugMode = false;
  KavoAdAnalyticsIDS ids;
  ids._FlurryID = "";
  ids._OneSignalID = "";
  analyticsManager._adAnalyticsIDS = ids;
}

void KavoAnalyticsServerController::populateKavoAnalyticsParamsFromResponse(const engine::JsonNode& responseDic,
                                                                           KavoAnalyticsManager& analyticsManager) {
  // The switch; with analytics off nothing else is read and the scene's values stay.
  if (!responseDic[K::KEY_AnalyticsEnabled].AsBool()) {
    KavoLogsManager::DebugLog(analyticsManager, "Analytics are Disabled From Server Side");
    return;
  }
  analyticsManager._AnalyticsEnabled = true;
  KavoLogsManager::DebugLog(analyticsManager, "Analytics are enabled From Server Side");

  if (const engine::JsonNode debugMode = responseDic[K::KEY_DebugMode]; debugMode.Exists())
    analyticsManager._DebugMode = debugMode.AsBool();

  // A section of identifiers that is not an object holds none and counts as missing, as in the
  // mediation document.
  if (const engine::JsonNode ids = responseDic[K::KEY_AnalyticsIDs]; ids.IsObject()) {
    KavoAdAnalyticsIDS read;
    read._FlurryID = ids[K::KEY_FlurryID].AsText();
    read._OneSignalID = ids[K::KEY_OneSignalID].AsText();
    analyticsManager._adAnalyticsIDS = read;
  } else {
    KavoLogsManager::DebugLogError(*this, "Error in json response format");
  }

  // The configuration notification: the manager initialises the networks on it.
  if (onPopulateKavoAdsParmsCallback.HasSubscribers()) onPopulateKavoAdsParmsCallback.Raise();
}

}  // namespace kavo
