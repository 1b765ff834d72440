/*
 * Logs an analytics event named after the pressed button's object; a call without a button logs an
 * error and sends no event.
 */
#include "native/kavo_analytics_demo.h"

#include "analytics/kavo_analytics.h"
#include "engine/core/game_object.h"
#include "package/kavo_logs_manager.h"

namespace kavo {

void KavoAnalyticsDemo::FlurryEventsBtnClick(engine::Button* btn) {
  if (!btn) {
    KavoLogsManager::DebugLogError(*this, "FlurryEventsBtnClick: no button given; no event logged");
    return;
  }
  Analytics::LogEvent(btn->gameObject().name);
}

}  // namespace kavo
