#pragma once
// On the player on foot: touching the vehicle's entry zone (tag "EnterCar") or the helicopter's
// (tag "EnterHeli") hands control over to it. The zone is hidden at once, so it fires once.
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace rescue {

class PlayerTrigger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace rescue
