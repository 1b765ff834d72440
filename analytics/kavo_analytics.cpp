/*
 * Forwards game events to whichever analytics manager is found at the moment of the call, or
 * writes a warning to the engine log when there is none. The enum overloads build the event's name
 * here only for that warning; otherwise the manager builds it.
 */
#include "analytics/kavo_analytics.h"

#include <cstdlib>
#include <string>

#include "analytics/kavo_analytics_manager.h"
#include "engine/app/log.h"

namespace kavo::Analytics {

namespace {
void Skipped(std::string_view name) {
  std::string line = "KavoAnalyticsManager missing: LogEvent(";
  line += name;
  line += ") skipped";
  engine::Log::Warning(line);
}
}  // namespace

void LogEvent(std::string_view EventName) {
  if (KavoAnalyticsManager* m = KavoAnalyticsManager::Instance()) {
    m->LogEvent(EventName);
  } else {
    Skipped(EventName);
  }
}

void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent) {
  if (KavoAnalyticsManager* m = KavoAnalyticsManager::Instance()) {
    m->LogEvent(kavoAnalyticsEvent);
  } else {
    Skipped(getStringFromEventType(kavoAnalyticsEvent, 0));
  }
}

void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent, int number) {
  if (KavoAnalyticsManager* m = KavoAnalyticsManager::Instance()) {
    m->LogEvent(kavoAnalyticsEvent, number);
  } else {
    // Widened before the sign is dropped, because the lowest int has no positive int: -2147483648
    // becomes 2147483648.
    Skipped(getStringFromEventType(kavoAnalyticsEvent, std::llabs(static_cast<long long>(number))));
  }
}

}  // namespace kavo::Analytics
