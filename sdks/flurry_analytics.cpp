/*
 * Keeps one process-wide record of how Flurry was last started and passes events and settings on
 * to the analytics journal. The builder gathers settings in its own copy, and Build alone writes
 * them to the shared state, so a builder that is never built changes nothing. LogEvent does not
 * look at that state, which is why events logged before a start are journalled too.
 */
#include "sdks/flurry_analytics.h"

#include <string>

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
  const auto onOff = [](bool on) { return on ? "on" : "off"; };
  // Each successful Build appends four rows, so starting twice leaves eight, the later four
  // describing the current settings. The level goes through to_string because the journal takes
  // text values.
  AnalyticsJournal::RecordSetup(AnalyticsJournal::kFlurry, "apiKey", config_.apiKey);
  AnalyticsJournal::RecordSetup(AnalyticsJournal::kFlurry, "crashReporting", onOff(config_.crashReporting));
  AnalyticsJournal::RecordSetup(AnalyticsJournal::kFlurry, "logEnabled", onOff(config_.logEnabled));
  AnalyticsJournal::RecordSetup(AnalyticsJournal::kFlurry, "logLevel", std::to_string(config_.logLevel));
}

void FlurryAnalytics::LogEvent(std::string_view name) { AnalyticsJournal::Record(AnalyticsJournal::kFlurry, name); }

bool FlurryAnalytics::isStarted() { return S().started; }

const FlurryAnalytics::Config& FlurryAnalytics::config() { return S().config; }

// Rows already in the journal stay there.
void FlurryAnalytics::Reset() { S() = FlurryState{}; }

}  // namespace sdks
