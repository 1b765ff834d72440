/*
 * Hides the button once the stored kMainCutScene value is nonzero; a press goes through
 * LoadSceneIfRegistered, so an unregistered scene leaves the menu running.
 */
#include "game/intro_button.h"

#include "engine/core/game_object.h"
#include "engine/settings/prefs.h"
#include "game/scene_loading.h"
#include "game/state/pref_keys.h"

namespace rescue {

void IntroButton::Start() {
  if (engine::Prefs::GetInt(keys::kMainCutScene, 0) != 0) gameObject().SetActive(false);
}

void IntroButton::PlayCutScene() { LoadSceneIfRegistered(kCutSceneName, "IntroButton"); }

}  // namespace rescue
