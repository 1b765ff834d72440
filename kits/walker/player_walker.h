#pragma once
// The player on foot: "Vertical" walks forward (back at half speed), "Horizontal" turns, the
// way a person steers a character; or, with `screenRelative`, the two axes are a direction on
// screen (right, up) and the walker turns to face it and walks that way, as a top-down game does. The body is a dynamic circle whose velocity is set outright
// every step (no inertia), so buildings stop it and trigger zones see it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kits {

class PlayerWalker : public engine::Component {
 public:
  float speed = 5;
  float turnRate = 200;  // degrees per second at full Horizontal
  bool screenRelative = false;
  float viewYaw = 0;       // the camera's yaw when screen-relative (0: north up the screen)
  float faceRate = 720;    // degrees per second at which it turns to the direction pressed

  // The axes (Horizontal, Vertical) that walk towards `worldDirection` in screen-relative mode.
  engine::Vec2 ScreenInputFor(engine::Vec3 worldDirection) const;

  // Adds the body, a circle collider of radius 0.4 and the walker, on the Player layer.
  static PlayerWalker& AddTo(engine::GameObject& player);
  // The first active walker, or none.
  static PlayerWalker* Active();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> body_;
  bool warnedNoBody_ = false;
};

}  // namespace kits
