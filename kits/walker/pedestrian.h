#pragma once
// A civilian or soldier that wanders: walks to a random point near where it stands, waits a
// moment, picks another, and keeps within `areaRadius` of `home`, except to step out of the way
// of a moving car about to reach it. No path finding, so a scene gives it an open area. With a
// Rigidbody it moves by velocity (kinematic bodies suit it), without one it moves its transform.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kits {

class Pedestrian : public engine::Component {
 public:
  engine::Vec3 home{};
  bool homeFromStart = true;  // take `home` from where the walker stands when it starts
  float areaRadius = 12;
  float wanderStep = 6;       // farthest next point from where it stands
  float speed = 1.4f;
  float minPause = 0.5f, maxPause = 2.5f;
  std::uint32_t seed = 0;     // 0: derived from the object's identity

  bool walking() const { return walking_; }
  bool hasBody() const { return body_.Alive(); }
  engine::Vec3 destination() const { return target_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  float Random01();
  void PickTarget();
  // Starts a sidestep when a moving car is about to reach it; true while one is under way.
  bool Dodge();
  void Move(engine::Vec3 velocity, float yawRate);

  engine::Ref<engine::Rigidbody> body_;
  engine::Vec3 target_{};
  bool walking_ = false;
  float pauseLeft_ = 0;
  float walkLeft_ = 0;  // gives up on a point it cannot reach in reasonable time
  bool dodging_ = false;
  float checkIn_ = 0;  // until the next look for cars
  std::uint32_t state_ = 1;
};

}  // namespace kits
