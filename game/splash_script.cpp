#include "game/splash_script.h"

#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/pref_keys.h"
#include "game/scene_loading.h"
#include "game/shared_names.h"
#include "game/sound_controller.h"

namespace rescue {

void SplashScript::Start() {
  soundController = SoundController::Find();
  if (SoundController* sound = soundController.Get()) {
    sound->StopMusicPlay();
    sound->MenuMusicPlay();
  } else {
    engine::Log::Warning("SplashScript: no SoundController; the splash is silent");
  }
  StartRoutine(LoadNextScene());
}

engine::Routine SplashScript::LoadNextScene() {
  co_await engine::Seconds(kSplashSeconds);
  // The opening cut scene marks itself as shown and goes on to the main menu when it ends.
  const bool cutSceneShown = engine::Prefs::GetInt(keys::kMainCutScene, 0) != 0;
  if (!cutSceneShown && engine::Engine::Current().HasScene(kCutSceneName)) {
    engine::Log::Info("SplashScript: first start, the opening cut scene plays");
    engine::Engine::Current().LoadScene(kCutSceneName);
    co_return;
  }
  LoadSceneIfRegistered(names::kMainMenuScene, "SplashScript");
}

}  // namespace rescue
