/*
 * Obtains the analytics configuration, sets up the networks from it and hands them the game's
 * events. Awake claims the single instance and sends the early request, OnEnable subscribes to the
 * configuration notification, and Start has the controller download the document. The notification
 * then sets up Flurry and Plinth from the ids and flags held on the component. Events take a
 * separate path: every overload ends in the string LogEvent, which depends on Awake having run and
 * not on analytics being enabled.
 */
#include "analytics/kavo_analytics_manager.h"

#include <cstdlib>

#include "analytics/kavo_analytic_constants.h"
#include "analytics/kavo_analytics_server_controller.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "package/kavo_logs_manager.h"
#include "package/kavo_scene_lookup.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace kavo {

namespace {
engine::Ref<KavoAnalyticsManager> gInstance;
}  // namespace

KavoAnalyticsManager* KavoAnalyticsManager::Instance() { return detail::RecordedOrFound(gInstance); }

void KavoAnalyticsManager::Awake() {
  // Even a manager that loses the claim counts as created.
  isFromAwake = true;
  if (!detail::ClaimInstance(gInstance, *this)) {
    // OnEnable and Start return at once on this flag, so a second manager neither subscribes nor
    // downloads, and one notification does not set the networks up twice.
    duplicate_ = true;
    return;
  }
  // In flight from now on, beside the mediation document, so that the first frame finds it
  // under way.
  KavoAnalyticsServerController::Instance().SendEarly();
}

void KavoAnalyticsManager::OnEnable() {
  // A token of 0 means not subscribed; testing it keeps a repeated enable from adding a second
  // handler.
  if (duplicate_ || configurationToken_) return;
  engine::Ref<KavoAnalyticsManager> self = this;
  configurationToken_ = KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Subscribe([self] {
    if (KavoAnalyticsManager* m = self.Get()) m->KavoAnalyticsServerController_onPopulateKavoAdsParmsCallback();
  });
}

void KavoAnalyticsManager::OnDisable() {
  if (!configurationToken_) return;
  KavoAnalyticsServerController::onPopulateKavoAdsParmsCallback.Unsubscribe(configurationToken_);
  // Back to 0, so that the next OnEnable subscribes again.
  configurationToken_ = 0;
}

void KavoAnalyticsManager::Start() {
  if (duplicate_) return;
  // The networks are set up (or left alone) before the launch event goes out.
  KavoAnalyticsServerController::Instance().DownloadAllJsonData(this);
  // Composed by hand because the enum's GameLaunch is sent as the bare word, without the
  // application identifier.
  LogEvent("GameLaunch-" + engine::Application::identifier());
}

std::shared_ptr<engine::WebRequest> KavoAnalyticsManager::GetAdsJson(std::shared_ptr<engine::WebRequest> request) {
  // Blocks the caller, with the configured timeout as the limit. The same request comes back
  // whatever the outcome, so the caller has to inspect it.
  request->SendAndWait(engine::WebSettings::blockingTimeoutSeconds);
  return request;
}

void KavoAnalyticsManager::ReadJsonAdsDataFromFile() {
  const std::optional<std::string> jsonString = engine::Resources::LoadText(KavoAnalyticConstants::FILE_PATH_AnalyticData);
  KavoLogsManager::DebugLog(*this, "jsonString: " + jsonString.value_or(""));
  // A missing resource and an empty one look alike from here on: both reach the controller as an
  // empty string.
  KavoAnalyticsServerController::Instance().populateKavoAnalyticsParamsFromFile(jsonString.value_or(""), *this);
}

void KavoAnalyticsManager::KavoAnalyticsServerController_onPopulateKavoAdsParmsCallback() { IntializeNetworks(); }

void KavoAnalyticsManager::IntializeNetworks() {
  // A disabled configuration only prevents set-up; a network started by an earlier notification is
  // not stopped here.
  if (!ShouldProceedForAnalytics()) return;
  IntializeFlurry();
  IntializePlinthAnalytics();
}

void KavoAnalyticsManager::IntializeFlurry() {
  const std::optional<std::string>& id = _adAnalyticsIDS._FlurryID;
  // An absent id and an empty one are treated alike. Only Flurry is left out: the caller goes on
  // to Plinth, which takes no id.
  if (!id || id->empty()) {
    KavoLogsManager::DebugLog(*this, "Flurry Id empty");
    return;
  }
  // The debug flag is read at this moment, so changing `_DebugMode` later does not reach Flurry's
  // logging until the networks are set up again.
  sdks::FlurryAnalytics::Builder()
      .WithCrashReporting(true)
      .WithLogEnabled(_DebugMode)
      .WithLogLevel(kFlurryLogLevelVerbose)
      .Build(*id);
}

void KavoAnalyticsManager::IntializePlinthAnalytics() {
  sdks::PlinthAnalytics::GameStart();
  sdks::PlinthAnalytics::SetDebugMode(_DebugMode);
}

void KavoAnalyticsManager::OnApplicationPause(bool paused) {
  LogEvent(paused ? KavoAnalyticsEvent::OnApplicationPause : KavoAnalyticsEvent::OnApplicationResume);
}

void KavoAnalyticsManager::OnApplicationQuit() { LogEvent(KavoAnalyticsEvent::OnApplicationQuit); }

bool KavoAnalyticsManager::ShouldProceedForAnalytics() {
  if (!_AnalyticsEnabled) KavoLogsManager::DebugLog(*this, "Analytics are disabled From Server");
  return _AnalyticsEnabled;
}

void KavoAnalyticsManager::LogEvent(std::string_view EventName) {
  // An event that comes before Awake has set the flag is dropped with an error line, and neither
  // network receives it.
  if (!isFromAwake) {
    KavoLogsManager::DebugLogError(*this, "LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
    return;
  }
  if (_DebugMode) {
    std::string line = "KavoAnalytics EVENT: ";
    line += EventName;
    KavoLogsManager::DebugLog(*this, line);
  }
  // Handed on whether or not the configuration enabled analytics: networks that were not set up
  // simply keep the event to themselves.
  sdks::FlurryAnalytics::LogEvent(EventName);
  sdks::PlinthAnalytics::CustomEvent(EventName);
}

void KavoAnalyticsManager::LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent) {
  LogEvent(getStringFromEventType(kavoAnalyticsEvent, 0));
}

void KavoAnalyticsManager::LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent, int number) {
  // The sign is dropped in 64 bits, so every int is covered: LevelFailed with -7 is sent as
  // "level-7-failed".
  LogEvent(getStringFromEventType(kavoAnalyticsEvent, std::llabs(static_cast<long long>(number))));
}

std::string KavoAnalyticsManager::getStringFromEventType(KavoAnalyticsEvent kavoAnalyticsEvent, std::int64_t number) {
  // The `kavo::` qualifier is needed: without it the name would resolve to this member, which
  // would call itself without end.
  return kavo::getStringFromEventType(kavoAnalyticsEvent, number);
}

}  // namespace kavo
