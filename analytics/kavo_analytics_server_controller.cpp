#include "analytics/kavo_analytics_server_controller.h"

#include <optional>

#include "analytics/kavo_analytic_constants.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/web/config_server.h"
#include "engine/web/web_request.h"
#include "package/kavo_logs_manager.h"

namespace kavo {

namespace {

using K = KavoAnalyticConstants;
constexpr std::string_view kFolder = "KavoAnalytics/";

}  // namespace

KavoAnalyticsServerController& KavoAnalyticsServerController::Instance() {
  // Never destroyed: it lives for the run, and outliving the object registry at exit is harmless.
  static auto* controller = new KavoAnalyticsServerController();
  return *controller;
}

KavoAnalyticsServerController::KavoAnalyticsServerController() : baseURL(engine::ConfigServer::Url(kFolder)) {}

std::string KavoAnalyticsServerController::DocumentUrl() const { return baseURL + packagesURL; }

void KavoAnalyticsServerController::SendEarly() {
  if (early_) return;
  baseURL = engine::ConfigServer::Url(kFolder);
  packagesURL = engine::Application::identifier() + ".json";
  early_ = engine::WebRequest::Get(DocumentUrl());
  early_->Send();
}

void KavoAnalyticsServerController::Reset() {
  early_.reset();
  packagesURL.clear();
}

void KavoAnalyticsServerController::DownloadAllJsonData(KavoAnalyticsManager* analyticsManager) {
  if (!analyticsManager) {
    engine::Log::Error("KavoAnalyticsServerController: DownloadAllJsonData needs an analytics manager; nothing was fetched");
    return;
  }
  KavoAnalyticsManager& manager = *analyticsManager;
  // 1: the address of this package's document.
  packagesURL = engine::Application::identifier() + ".json";
  baseURL = engine::ConfigServer::Url(kFolder);
  const std::string url = DocumentUrl();

  // 2: the request sent when the manager was created, if it asked for this address; the frame
  // is held until it is done (bounded).
  std::shared_ptr<engine::WebRequest> www = early_ && early_->url() == url ? early_ : engine::WebRequest::Get(url);
  early_.reset();
  www = manager.GetAdsJson(www);

  const engine::GameObject& managerObject = manager.gameObject();
  // 3: the server does not have the document.
  if (www->isHttpError()) {
    KavoLogsManager::DebugLogError(managerObject, www->error());
    KavoLogsManager::DebugLogError(*this, "Package Name: " + packagesURL + " not Found On Server");
    manager.ReadJsonAdsDataFromFile();
    return;
  }
  // 4: no answer (a wait that ran out counts as one).
  if (www->isNetworkError() || !www->isDone()) {
    KavoLogsManager::DebugLogError(*this, www->error());
    manager.ReadJsonAdsDataFromFile();
    return;
  }
  // 5: an answer; one that is not a document changes nothing, and the built-in copy is not read.
  const std::string text = www->text();
  KavoLogsManager::DebugLog(managerObject, "AllJsonData: " + text);
  const std::optional<engine::JsonNode> document = engine::JsonNode::Parse(text);
  if (!document) {
    KavoLogsManager::DebugLogError(managerObject, "Error in json response format");
    return;
  }
  populateKavoAnalyticsParamsFromResponse(*document, manager);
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
  // 1-2: the switch; with analytics off nothing else is read and the scene's values stay.
  if (!responseDic[K::KEY_AnalyticsEnabled].AsBool()) {
    KavoLogsManager::DebugLog(analyticsManager, "Analytics are Disabled From Server Side");
    return;
  }
  analyticsManager._AnalyticsEnabled = true;
  KavoLogsManager::DebugLog(analyticsManager, "Analytics are enabled From Server Side");

  // 3: debug mode.
  if (const engine::JsonNode debugMode = responseDic[K::KEY_DebugMode]; debugMode.Exists())
    analyticsManager._DebugMode = debugMode.AsBool();

  // 4: the identifiers. A section that is not an object holds none and counts as missing, as in
  // the mediation document.
  if (const engine::JsonNode ids = responseDic[K::KEY_AnalyticsIDs]; ids.IsObject()) {
    KavoAdAnalyticsIDS read;
    read._FlurryID = ids[K::KEY_FlurryID].AsText();
    read._OneSignalID = ids[K::KEY_OneSignalID].AsText();
    analyticsManager._adAnalyticsIDS = read;
  } else {
    KavoLogsManager::DebugLogError(*this, "Error in json response format");
  }

  // 5: the manager initialises the networks on this.
  if (onPopulateKavoAdsParmsCallback.HasSubscribers()) onPopulateKavoAdsParmsCallback.Raise();
}

}  // namespace kavo
