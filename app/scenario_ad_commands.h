#pragma once
// The handlers of the scenario commands for the ad network stand-ins and the native alert:
//   ads NETWORK fill yes|no, ads NETWORK end finish|skip|fail, ads close,
//   expect-ad NETWORK KIND N, expect-alert TEXT.
// NETWORK is ADMOB, PLINTH, IRONSOURCE or all (expect-ad also takes KAVOADS); KIND is banner,
// interstitial or rewarded. Listed in app/scenario_commands.cpp; the app wires the hooks to the
// stand-ins (app/ad_stage_wiring.cpp).
#include "app/scenario_command.h"
#include "app/scenario_hooks.h"

namespace rescue::app::commands {

ScenarioVerdict Ads(const ScenarioStep& step);
ScenarioVerdict ExpectAd(const ScenarioStep& step);
ScenarioVerdict ExpectAlert(const ScenarioStep& step);

}  // namespace rescue::app::commands
