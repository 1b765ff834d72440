#include "analytics/kavo_analytics_manager.h"

#include <cstdlib>

#include "ads/kavo_logs_manager.h"
#include "ads/kavo_scene_lookup.h"
#include "engine/app/application.h"
#include "sdks/flurry_analytics.h"
#include "sdks/plinth_analytics.h"

namespace kavo {

namespace {
engine::Ref<KavoAnalyticsManager> gInstance;
}  // namespace

KavoAnalyticsManager* KavoAnalyticsManager::Instance() {
  if (KavoAnalyticsManager* registered = gInstance.Get(); detail::IsLive(registered)) return registered;
  KavoAnalyticsManager* found = detail::FindLiveInLoadedScenes<KavoAnalyticsManager>();
  gInstance = found;
  if (found) detail::KeepAcrossSceneLoads(*found);
  return found;
}

void KavoAnalyticsManager::Awake() {
  // Even a manager that loses the claim counts as created.
  isFromAwake = true;
  KavoAnalyticsManager* registered = gInstance.Get();
  if (detail::IsLive(registered) && registered != this) {
    duplicate_ = true;
    if (engine::Engine* current = engine::Engine::TryCurrent()) current->Destroy(&gameObject());
    return;
  }
  gInstance = this;
  detail::KeepAcrossSceneLoads(*this);
}

void KavoAnalyticsManager::OnEnable() {
  if (!duplicate_) SubscribeToConfiguration();
}

void KavoAnalyticsManager::OnDisable() {
  if (!duplicate_) UnsubscribeFromConfiguration();
}

void KavoAnalyticsManager::Start() {
  ConfigureFromServer();
  LogEvent("GameLaunch-" + engine::Application::identifier());
}

void KavoAnalyticsManager::OnApplicationPause(bool paused) {
  LogEvent(paused ? KavoAnalyticsEvent::OnApplicationPause : KavoAnalyticsEvent::OnApplicationResume);
}

void KavoAnalyticsManager::OnApplicationQuit() { LogEvent(KavoAnalyticsEvent::OnApplicationQuit); }

void KavoAnalyticsManager::ConfigureFromServer() {}

void KavoAnalyticsManager::SubscribeToConfiguration() {}

void KavoAnalyticsManager::UnsubscribeFromConfiguration() {}

bool KavoAnalyticsManager::ShouldProceedForAnalytics() {
  if (!_AnalyticsEnabled) KavoLogsManager::DebugLog(*this, "Analytics are disabled From Server");
  return _AnalyticsEnabled;
}

void KavoAnalyticsManager::LogEvent(std::string_view EventName) {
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
  LogEvent(getStringFromEventType(kavoAnalyticsEvent, std::llabs(static_cast<long long>(number))));
}

std::string KavoAnalyticsManager::getStringFromEventType(KavoAnalyticsEvent kavoAnalyticsEvent, std::int64_t number) {
  return kavo::getStringFromEventType(kavoAnalyticsEvent, number);
}

}  // namespace kavo
