/*
 * Turns hazard contact into game over. Solid collisions and triggers both lead to Touched, which
 * filters by tag, hides the controls through the panels and then tells the mission controller.
 * Either reference may be empty; its step is skipped and the other still runs.
 */
#include "game/gamecomplete_script.h"

#include <string>

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "game/game_controller.h"
#include "game/pause.h"
#include "game/state/shared_names.h"

namespace rescue {

void GamecompleteScript::Start() {
  gameController = gameObject().GetComponentInParent<GameController_>();
  if (!gameController) gameController = engine::Engine::Current().FindObjectOfType<GameController_>();
  auto& engine = engine::Engine::Current();
  if (engine::GameObject* ui = engine.Find(names::kPanelsObject)) pause = ui->GetComponent<Pause>();
  if (!pause) pause = engine.FindObjectOfType<Pause>();
}

void GamecompleteScript::OnCollisionStay(engine::Collision& collision) {
  if (collision.gameObject) Touched(*collision.gameObject);
}

void GamecompleteScript::OnTriggerEnter(engine::Collider& other) { Touched(other.gameObject()); }

void GamecompleteScript::Touched(const engine::GameObject& other) {
  if (!other.CompareTag(names::kTagGameOver)) return;
  Pause* panels = pause.Get();
  GameController_* controller = gameController.Get();
  if ((!panels || !controller) && !warned_) {
    // Collision callbacks repeat while contact lasts, so without this flag the warning would flood
    // the log.
    warned_ = true;
    // When both are absent, the message names only Pause.
    engine::Log::Warning(std::string("GamecompleteScript: a hazard was hit but there is no ") +
                         (panels ? "GameController_" : "Pause") + "; that step is skipped");
  }
  if (panels) {
    if (panels->controlsEnable) panels->controlsEnable->SetActive(false);
    panels->HelicopterCanvasAppearance(false);
  }
  if (controller) controller->GameOverFunc();
}

}  // namespace rescue
