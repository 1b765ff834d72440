#pragma once
// The splash: starts the menu music and, three seconds of game time later, loads the main menu
// "MainMenu". The opening cut scene is reached from the main menu (see IntroButton).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace rescue {

class SoundController;

class SplashScript : public engine::Component {
 public:
  static constexpr float kSplashSeconds = 3;

  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;

 private:
  engine::Routine LoadNextScene();
};

}  // namespace rescue
