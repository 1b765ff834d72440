/*
 * Passes the panel's opening on to the current mission controller; with no level manager or no
 * controller it logs a warning and lights nothing.
 */
#include "scenes/complete_panel_stars.h"

#include "engine/app/log.h"
#include "game/game_controller.h"
#include "game/level_manager.h"

namespace rescue::scenes {

void CompletePanelStars::OnEnable() {
  LevelManager* levels = LevelManager::instance.Get();
  GameController_* controller = levels ? levels->gameController.Get() : nullptr;
  if (!controller) {
    engine::Log::Warning("CompletePanelStars: no mission controller to light the stars of");
    return;
  }
  controller->Given_Stars();
}

}  // namespace rescue::scenes
