#pragma once
// Top-down car on a Box2D body: throttle, brake, steering and lateral grip, read from the
// "Vertical" and "Horizontal" input axes while `canControl` is on; input is ignored while off,
// and the car then rolls to a stop. Needs a Rigidbody on the same object (AddTo sets one up).
// Tuned like an arcade car: quick off the line, short to stop, tight at walking pace, and a wall
// met at a slant turns the nose along it instead of holding the car (kits/README.md has the
// figures the tests hold).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kits {

class CarController : public engine::Component {
 public:
  bool canControl = true;

  float maxSpeed = 18;          // units per second, forward
  float maxReverseSpeed = 6;
  float acceleration = 16;      // at full throttle
  float reverseAcceleration = 8;
  float brakeDeceleration = 22;  // at full brake
  float rollingDeceleration = 8;  // with no pedal pressed, or while the player has no control
  float maxSteerAngle = 45;     // front wheels' full lock, up to fullLockSpeed
  float fullLockSpeed = 7;
  float steerFalloffSpeed = 8;  // above fullLockSpeed, the lock halves over this much more speed
  float wheelBase = 2.6f;
  float lateralGrip = 0.9f;     // share of sideways velocity taken out every fixed step
  // While a pedal is pressed below this speed the car steers as if it were moving this fast, so
  // it can be pointed the right way from a standstill; 0 keeps the plain bicycle model.
  float minTurnSpeed = 3;
  // Degrees per second per degree of slant: how fast a wall the car presses into turns its nose
  // along the wall; 0 leaves the car pressed against it.
  float wallAlignRate = 12;

  // Adds a dynamic body, a 2 x 4.2 box collider with rounded corners and the controller, on the
  // Player layer.
  static CarController& AddTo(engine::GameObject& car);
  // The first active car the player controls (canControl on), or none.
  static CarController* Controlled();

  // Signed speed along the car's heading (negative when reversing).
  float ForwardSpeed() const;
  // Yaw rate at full steering lock for a given forward speed, degrees per second.
  float MaxYawRate(float forwardSpeed) const;
  float throttleInput() const { return throttle_; }
  float steerInput() const { return steer_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  engine::Rigidbody* Body();
  engine::Ref<engine::Rigidbody> body_;
  // The wall the car leans on, seen from what the last step's contacts did to the velocity set;
  // `wallAge_` counts the steps since it last pushed.
  engine::Vec3 WallNormal(engine::Vec3 velocity);
  float throttle_ = 0, steer_ = 0;
  engine::Vec3 setVelocity_{}, wallNormal_{};
  int wallAge_ = 1000;
  bool warnedNoBody_ = false;
};

}  // namespace kits
