/*
 * Fills the scenario runner's table of callbacks. The mode and level hooks read and write the
 * game's static selection itself, so a change made by a scenario is what the game reads next.
 */
#include "app/game_hooks.h"

#include "app/ad_stage_wiring.h"
#include "game/state/constant.h"
#include "kits/autopilot/autopilot.h"
#include "menus/level_controller.h"
#include "sdks/analytics_journal.h"

namespace rescue::app {

ScenarioHooks MakeGameHooks(engine::Engine&) {
  ScenarioHooks h;
  h.setMode = [](int n) { Constant::SelectedMode = n; };
  h.setLevel = [](int n) { LevelController::SelectedLevel = n; };
  h.mode = [] { return Constant::SelectedMode; };
  h.level = [] { return LevelController::SelectedLevel; };
  h.eventCount = [](const std::string& name) { return sdks::AnalyticsJournal::CountSinceMark(name); };
  h.markEvents = [] { sdks::AnalyticsJournal::Mark(); };
  h.ads = MakeAdHooks();
  h.autopilot = [](bool on) {
    kits::Autopilot::SetEnabled(on);
    // True for off as well as on: it is not the autopilot's new state.
    return true;
  };
  return h;
}

}  // namespace rescue::app
