#pragma once
// The physics world (Box2D in the ground plane). One fixed step: moves bodies, then delivers the
// trigger and collision callbacks of that step.
namespace engine {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  void Step(float dt);
};

}  // namespace engine
