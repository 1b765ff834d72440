/*
 * Swaps the character for the enemies, skipping whichever object is unset.
 */
#include "game/cut_scene_messages.h"

namespace rescue {

void CutSceneMessages::EnableEnemies() {
  if (enemieEnable) enemieEnable->SetActive(true);
  if (characterDisable) characterDisable->SetActive(false);
}

}  // namespace rescue
