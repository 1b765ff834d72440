/*
 * Sets the first-launch setting to 1 when absent or 0, otherwise writes nothing.
 */
#include "game/game_start_up_script.h"

#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"

namespace rescue {

void GameStartUpScript::Awake() {
  if (engine::Prefs::GetInt(keys::kIsFirstLaunch, 0) == 0) engine::Prefs::SetInt(keys::kIsFirstLaunch, 1);
}

}  // namespace rescue
