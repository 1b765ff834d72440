/*
 * Start changes the music, then the stored flag decides: on to the main menu, or playing_ turns
 * true.
 */
#include "game/start_cut_scene.h"

#include "engine/settings/prefs.h"
#include "game/scene_loading.h"
#include "game/sound_controller.h"
#include "game/state/pref_keys.h"
#include "game/state/shared_names.h"

namespace rescue {

void StartCutScene::Start() {
  soundController = SoundController::Find();
  if (SoundController* sound = soundController.Get()) {
    sound->StopMusicPlay();
    sound->InGamePlay();
  }
  if (engine::Prefs::GetInt(keys::kMainCutScene, 0) != 0) {
    LoadSceneIfRegistered(names::kMainMenuScene, "StartCutScene");
    return;
  }
  // Marked before playing, so a showing left halfway still counts.
  engine::Prefs::SetInt(keys::kMainCutScene, 1);
  playing_ = true;
}

}  // namespace rescue
