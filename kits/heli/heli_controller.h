#pragma once
// Helicopter flight in the ground plane: "Vertical" flies forward and back along the heading,
// "Horizontal" turns it; with no input it slows to a hover. It flies only while its control
// canvas is shown; until then it sits still. Its body belongs on the Air layer, which ignores
// buildings, so it crosses the city over the rooftops.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kits {

class HeliController : public engine::Component {
 public:
  engine::GameObject* controlCanvas = nullptr;  // the on-screen controls; flying while shown
  float maxSpeed = 20;
  float maxBackSpeed = 8;
  float response = 2.5f;  // per second: how fast the velocity follows the stick
  float hoverDamping = 2.0f;  // per second: how fast it settles when the stick is let go
  float turnRate = 90;    // degrees per second at full Horizontal

  // Adds a dynamic body and a circle collider of radius 2.5 on the Air layer, and the controller.
  static HeliController& AddTo(engine::GameObject& heli);
  // The first active helicopter whose canvas is shown, or none.
  static HeliController* Flying();

  bool IsFlying() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> body_;
  bool warnedNoCanvas_ = false;
  bool warnedNoBody_ = false;
};

}  // namespace kits
