#pragma once
// Keeps its object (usually one with an engine Camera) above a target, looking down, a little
// ahead of where the target is heading so the player sees the road in front of the vehicle.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace kits {

class FollowCamera : public engine::Component {
 public:
  engine::GameObject* target = nullptr;
  float height = 30;              // y of the camera above the ground
  float lookAheadSeconds = 0.4f;  // leads the target by its velocity times this (0 = none)
  float maxLookAhead = 8;         // world units
  float smoothing = 6;            // per second; 0 snaps to the target every frame
  bool followYaw = false;         // turn with the target instead of keeping north up

  // Jumps to the target at once (also done on enabling, so a shown camera never swoops in).
  void Snap();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Vec3 Goal() const;
};

}  // namespace kits
