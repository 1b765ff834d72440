/*
 * Selects a mission without going through the menus, in both the static fields and the saved
 * settings. Unlock values already stored are kept; absent ones start at 1.
 */
#include "scenes/direct_start.h"

#include "engine/settings/prefs.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "menus/level_controller.h"

namespace rescue::scenes {

void StoreFirstUnlocks() {
  for (int mode : {0, 1})
    if (!engine::Prefs::HasKey(keys::UnlockKey(mode))) engine::Prefs::SetInt(keys::UnlockKey(mode), 1);
}

void SelectMissionDirectly(int mode, int level) {
  StoreFirstUnlocks();
  Constant::SelectedMode = mode;
  LevelController::SelectedLevel = level;
  engine::Prefs::SetInt(keys::kLevelCheck, Constant::LevelIndex(level));
  engine::Prefs::SetInt(keys::kLevelNo, level);
}

}  // namespace rescue::scenes
