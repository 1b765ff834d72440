#pragma once
// Rigid bodies and colliders on game objects, simulated by Box2D in the ground plane: world x
// maps to Box2D x and world z to Box2D y; a transform's yaw (degrees, clockwise seen from above)
// maps to the negated Box2D angle. Triggers are sensors. Contact callbacks of a fixed step are
// delivered after the step to both objects, each with the other one's collider; a collider's
// callbacks go to the components of its own object and, if different, of its body's object.
// Only enabled components on active objects that are not being destroyed receive them.
// OnCollisionStay comes on every step after the one that sent OnCollisionEnter while the two
// still touch. A collider that is disabled, deactivated or destroyed simply leaves: it gets no
// further callbacks and neither side gets an exit; enabling it again where it overlaps gives a
// fresh enter.
//
// Settings (shape sizes, trigger flag, layer, body type, mass, drag) are read at every step, so
// game code may change them at any time.
//
// Collision filtering: every object has a layer (0..15); Physics::IgnoreLayerCollision turns
// contacts between two layers off (the helicopter's layer ignores the buildings' layer).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

enum Constraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class PhysicsWorld;
class PhysicsWorldImpl;

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if it has one
  // This object's velocity minus the other one's (x, z), taken before the impact for an enter.
  Vec3 relativeVelocity{};
  const std::string& tag() const;
};

class Rigidbody : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float drag = 0;         // linear damping
  float angularDrag = 0.05f;
  bool isKinematic() const { return bodyType == BodyType::Kinematic; }

  std::uint32_t constraints() const { return constraints_; }
  // Frozen position axes hold the position the body had when they were frozen; frozen yaw holds
  // the rotation. Velocities along frozen axes read zero.
  void SetConstraints(std::uint32_t c);

  Vec3 velocity() const;  // x and z; y is always 0
  void SetVelocity(Vec3 v);
  float angularVelocity() const;  // degrees per second about y
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec3 force);
  void AddTorque(float torque);
  // Moves a kinematic or dynamic body to a pose during the next step.
  void MovePosition(Vec3 position);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal: the Box2D body, owned by the physics world.
  void* body = nullptr;

 private:
  friend class PhysicsWorld;
  friend class PhysicsWorldImpl;
  std::uint32_t constraints_ = kFreezeNone;
  // What game code asked for before the body existed, or a move for the next step; applied by
  // the world's next step once the body exists. hasPending_ says whether anything below waits.
  bool hasPending_ = false;
  Vec3 pendingVelocity_{};
  bool hasPendingVelocity_ = false;
  float pendingAngularVelocity_ = 0;  // Box2D units (radians per second, Box2D sign)
  bool hasPendingAngularVelocity_ = false;
  Vec3 pendingForce_{};
  float pendingTorque_ = 0;
  Vec3 moveTarget_{};
  bool hasMoveTarget_ = false;
  // A force or torque went to the Box2D body since the world's last step.
  bool forced_ = false;
  // The pose that frozen axes hold (world x, z and yaw in degrees).
  float heldX_ = 0, heldZ_ = 0, heldYaw_ = 0;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // offset in the object's local space
  float friction = 0.2f;
  float bounciness = 0;  // 0 absorbs the impact, 1 bounces back at full speed

  // The nearest enabled Rigidbody on this object or an ancestor; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal: the Box2D fixture, owned by the physics world.
  void* fixture = nullptr;

 private:
  friend class PhysicsWorld;
  friend class PhysicsWorldImpl;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  // Cuts the box's corners in the ground plane this far along each side (world units, kept
  // within 90% of half the shorter side), so a body that clips a corner slides round it instead
  // of stopping on the face. The outer size is kept.
  float cornerRadius = 0;  // x and z are used
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
};

// The layer table is global to the process and applies to every world; a change reaches
// existing colliders at the next step.
class Physics {
 public:
  static constexpr int kLayerCount = 16;
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Every layer collides with every other again.
  static void ResetLayerCollisions();
};

}  // namespace engine
