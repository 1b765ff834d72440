#include "game/player_trigger.h"

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "game/level_manager.h"
#include "game/shared_names.h"

namespace rescue {

void PlayerTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& entry = other.gameObject();
  const bool car = entry.CompareTag(names::kTagEnterCar);
  if (!car && !entry.CompareTag(names::kTagEnterHeli)) return;
  if (LevelManager* levels = LevelManager::instance.Get()) {
    if (car)
      levels->Enable_Vehicle_Mode();
    else
      levels->Enable_Heli_Mode();
  } else {
    engine::Log::Warning("PlayerTrigger: no LevelManager to hand control to at " + entry.Path());
  }
  entry.SetActive(false);
}

}  // namespace rescue
