#pragma once
// One check per kind of document the game fetches for a package identifier. Each reads the
// identifier's documents from the content folder the way the game would receive them, writes
// what the game would do as notes and every problem as a finding.
#include <string>
#include <string_view>
#include <vector>

#include "server/check/check_report.h"
#include "server/content_folder.h"

namespace rescue::server {

struct CheckContext {
  const ContentFolder& folder;
  std::string identifier;
};

using DocumentCheck = void (*)(const CheckContext& context, CheckReport& report);

// "AdsMediation/<id>.json", through the game's own reader and network start-up.
void CheckMediation(const CheckContext& context, CheckReport& report);
// "KavoAnalytics/<id>.json", through the game's own reader and analytics network start-up.
void CheckAnalytics(const CheckContext& context, CheckReport& report);
// The group and enable answers, "CrossPromotion/MoreApps.json" and the promoted apps' pictures,
// through the game's own fetch and picture loader.
void CheckCrossPromotion(const CheckContext& context, CheckReport& report);

// What the mediation document says that the game reads another way (silent_readings.h).
void CheckSilentReadings(const CheckContext& context, CheckReport& report);

// In the order the game fetches them.
inline const std::vector<DocumentCheck>& DocumentChecks() {
  static const std::vector<DocumentCheck> checks{CheckMediation, CheckSilentReadings, CheckAnalytics, CheckCrossPromotion};
  return checks;
}

}  // namespace rescue::server
