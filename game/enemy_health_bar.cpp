#include "game/enemy_health_bar.h"

#include "game/sound_controller.h"

namespace rescue {

void EnemyHealthBar_::Start() { soundController = SoundController::Find(); }

// The enemies have no voice yet: the hooks only check that there is a sound player.
void EnemyHealthBar_::EnemyDeathSound() {
  if (!soundController) return;
}

void EnemyHealthBar_::EnemyPunchRcvSound() {
  if (!soundController) return;
}

}  // namespace rescue
