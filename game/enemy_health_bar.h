#pragma once
// On an enemy: its health bar picture and the sound hooks of its animations, which play nothing.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace rescue {

class SoundController;

class EnemyHealthBar_ : public engine::Component {
 public:
  engine::GameObject* healthImg = nullptr;  // kept with the scene; the code does not use it
  engine::Ref<SoundController> soundController;  // found on the first frame, or none

  void Start() override;
  void EnemyDeathSound();
  void EnemyPunchRcvSound();
};

}  // namespace rescue
