#pragma once
// A hazard prop: every `stoneGenratTiming` seconds of game time it rolls a copy of `stone` out of
// `stonePosition`, one unit per second along the world's forward axis (+z) whatever the spawn
// point's rotation. The stone recipe carries its own self-destruct (DestroyerToRock).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/object_template.h"

namespace rescue {

class StoneGenrator : public engine::Component {
 public:
  static constexpr engine::Vec3 kStoneVelocity{0, 0, 1};

  ObjectTemplate stone;
  engine::GameObject* stonePosition = nullptr;
  float stoneGenratTiming = 2;  // seconds of game time between stones
  float timer = 0;              // game time since the last stone

  void Update() override;

 private:
  void Generate();
  bool warned_ = false;
};

}  // namespace rescue
