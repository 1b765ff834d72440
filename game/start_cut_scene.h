#pragma once
// The opening cut scene's play-once gate: the first time, it marks the cut scene as shown and
// lets it play; every later time it goes straight on to the main menu.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rescue {

class SoundController;

class StartCutScene : public engine::Component {
 public:
  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;
  // True once the gate let the cut scene play (its first showing); the cut scene's script waits
  // for it.
  bool playing() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace rescue
