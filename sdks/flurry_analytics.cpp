#include "sdks/flurry_analytics.h"

#include "engine/app/log.h"
#include "sdks/analytics_journal.h"

namespace sdks {

namespace {
struct FlurryState {
  bool started = false;
  FlurryAnalytics::Config config;
};
FlurryState& S() {
  static FlurryState s;
  return s;
}
}  // namespace

FlurryAnalytics::Builder& FlurryAnalytics::Builder::WithCrashReporting(bool on) {
  config_.crashReporting = on;
  return *this;
}

FlurryAnalytics::Builder& FlurryAnalytics::Builder::WithLogEnabled(bool on) {
  config_.logEnabled = on;
  return *this;
}

FlurryAnalytics::Builder& FlurryAnalytics::Builder::WithLogLevel(int level) {
  config_.logLevel = level;
  return *this;
}

void FlurryAnalytics::Builder::Build(std::string apiKey) {
  if (apiKey.empty()) {
    engine::Log::Warning("Flurry: not started: the API key is empty");
    return;
  }
  config_.apiKey = std::move(apiKey);
  S().config = config_;
  S().started = true;
  engine::Log::Info("Flurry: started with API key " + S().config.apiKey);
}

void FlurryAnalytics::LogEvent(std::string_view name) { AnalyticsJournal::Record(AnalyticsJournal::kFlurry, name); }

bool FlurryAnalytics::isStarted() { return S().started; }

const FlurryAnalytics::Config& FlurryAnalytics::config() { return S().config; }

void FlurryAnalytics::Reset() { S() = FlurryState{}; }

}  // namespace sdks
