#pragma once
// On the player on foot: pickups it bumps into (tags "Health_" and "PikSword") are taken off the
// street. No health value changes; the sound hooks are for the character's animations.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace rescue {

class SoundController;

class HealthUp_Script : public engine::Component {
 public:
  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;
  void OnCollisionEnter(engine::Collision& collision) override;

  void OnPlayerDeathSound();
  void OnPlayerPunchRcvSound();
};

}  // namespace rescue
