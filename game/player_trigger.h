#pragma once
// On the player on foot: touching the vehicle's entry zone (tag "EnterCar") or the helicopter's
// (tag "EnterHeli") hands control over to it. The zone is hidden at once, so it fires once.
// Touching the vehicle itself, anywhere on its body, does the same, and so does Return or E
// pressed within a short reach of it; the zone stays the visible cue.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace rescue {

class PlayerTrigger : public engine::Component {
 public:
  // Return or E enters the vehicle from this far from its centre, or from the entry zone.
  static constexpr float kVehicleReach = 5.5f;
  static constexpr float kEntryReach = 3;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void Update() override;

 private:
  // The set-up level's vehicle, and its entry zone while that is still shown; or none.
  engine::GameObject* Vehicle() const;
  engine::GameObject* OpenEntry() const;
  void Enter(engine::GameObject& entry);
};

}  // namespace rescue
