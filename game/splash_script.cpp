/*
 * Start switches the music over, then leaves the timed scene change to a coroutine, so waiting
 * blocks no frame.
 */
#include "game/splash_script.h"

#include "engine/app/log.h"
#include "game/scene_loading.h"
#include "game/sound_controller.h"
#include "game/state/shared_names.h"

namespace rescue {

void SplashScript::Start() {
  soundController = SoundController::Find();
  if (SoundController* sound = soundController.Get()) {
    sound->StopMusicPlay();
    sound->MenuMusicPlay();
  } else {
    engine::Log::Warning("SplashScript: no SoundController; the splash is silent");
  }
  // Outside the branch: without a SoundController the scene change still has to happen.
  StartRoutine(LoadNextScene());
}

engine::Routine SplashScript::LoadNextScene() {
  co_await engine::Seconds(kSplashSeconds);
  LoadSceneIfRegistered(names::kMainMenuScene, "SplashScript");
}

}  // namespace rescue
