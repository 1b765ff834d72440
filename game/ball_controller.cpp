/*
 * Caches the object's Rigidbody in rb at start; without one it logs a warning and rb stays null.
 */
#include "game/ball_controller.h"

#include "engine/app/log.h"
#include "engine/core/game_object.h"

namespace rescue {

void ballController::Start() {
  rb = gameObject().GetComponent<engine::Rigidbody>();
  if (!rb) engine::Log::Warning("ballController: " + gameObject().Path() + " has no Rigidbody; the ball cannot roll");
}

}  // namespace rescue
