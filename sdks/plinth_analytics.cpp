/*
 * Forwards events and debug switch settings to the analytics journal under the Plinth source,
 * keeping only the current switch and a count of game starts.
 */
#include "sdks/plinth_analytics.h"

#include "sdks/analytics_journal.h"

namespace sdks {

namespace {
struct PlinthState {
  bool debugMode = false;
  int gameStarts = 0;
};
PlinthState& S() {
  static PlinthState s;
  return s;
}
}  // namespace

void PlinthAnalytics::CustomEvent(std::string_view name) { AnalyticsJournal::Record(AnalyticsJournal::kPlinth, name); }

// Only this call raises the count; a CustomEvent named "GameStart" journals the same name without
// counting.
void PlinthAnalytics::GameStart() {
  ++S().gameStarts;
  AnalyticsJournal::Record(AnalyticsJournal::kPlinth, kGameStartEvent);
}

void PlinthAnalytics::SetDebugMode(bool on) {
  S().debugMode = on;
  AnalyticsJournal::RecordSetup(AnalyticsJournal::kPlinth, "debugMode", on ? "on" : "off");
}

bool PlinthAnalytics::debugMode() { return S().debugMode; }

int PlinthAnalytics::gameStartCount() { return S().gameStarts; }

void PlinthAnalytics::Reset() { S() = PlinthState{}; }

}  // namespace sdks
