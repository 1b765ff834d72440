#pragma once
// The main menu's way into the opening cut scene: the button it sits on shows while the cut
// scene has not been seen on this install, and pressing it opens "CutScene", whose gate marks
// it as shown and which hands back to the main menu when it ends.
#include "engine/core/component.h"

namespace rescue {

class IntroButton : public engine::Component {
 public:
  static constexpr const char* kCutSceneName = "CutScene";

  void Start() override;
  void PlayCutScene();
};

}  // namespace rescue
