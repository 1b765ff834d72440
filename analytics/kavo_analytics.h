#pragma once
// What game code calls for analytics. Each call goes to the analytics manager when one exists;
// without one it writes one warning line ("KavoAnalyticsManager missing: LogEvent(level-3-play)
// skipped") and returns.
#include <string_view>

#include "analytics/kavo_analytics_event.h"

namespace kavo::Analytics {

void LogEvent(std::string_view EventName);
void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent);
void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent, int number);

}  // namespace kavo::Analytics
