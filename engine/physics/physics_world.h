#pragma once
// The physics world (Box2D in the ground plane, no gravity). One fixed step brings Box2D up to
// date with the components enabled, disabled or moved since the last one, moves the bodies,
// writes their poses back to the transforms, then delivers the trigger and collision callbacks
// of that step. Bodies and fixtures are only created or destroyed here, outside Box2D's step.
#include <memory>

class b2World;

namespace engine {

class Rigidbody;
class Collider;
class PhysicsWorldImpl;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(float dt);

  // Components report here from OnEnable / OnDisable / OnDestroy; the world acts at the next step.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

  // For tests and tools: Box2D bodies and fixtures that belong to components, and the contacts
  // currently tracked for callbacks.
  int BodyCount() const;
  int FixtureCount() const;
  int ContactCount() const;
  b2World& box2d();

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
