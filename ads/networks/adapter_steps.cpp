/*
 * Counts shows in analytics and, for a granted reward, lifts the audio pause before asking the
 * host to pay.
 */
#include "ads/networks/adapter_steps.h"

#include "analytics/kavo_analytics_manager.h"
#include "engine/audio/audio.h"

namespace kavo {

void LogShowEvent(std::string_view eventName) {
  if (KavoAnalyticsManager* analytics = KavoAnalyticsManager::Instance()) analytics->LogEvent(eventName);
}

void GrantReward(AdNetworkHost& host) {
  engine::Audio::SetPaused(false);
  host.ReportReward();
}

}  // namespace kavo
