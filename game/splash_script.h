#pragma once
// The splash: starts the menu music and, three seconds of game time later, goes on. On the
// install's first start that is the opening cut scene "CutScene" (which then lands on the main
// menu); from then on, and in builds without the cut scene, it is "MainMenu".
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace rescue {

class SoundController;

class SplashScript : public engine::Component {
 public:
  static constexpr float kSplashSeconds = 3;
  static constexpr const char* kCutSceneName = "CutScene";

  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;

 private:
  engine::Routine LoadNextScene();
};

}  // namespace rescue
