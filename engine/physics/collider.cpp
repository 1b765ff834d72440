/*
 * Enters a collider in the current engine's physics world when enabled and takes it out when
 * disabled or destroyed.
 */
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

const std::string& Collision::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return gameObject ? gameObject->tag : none;
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, so the nearest active body wins.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  PhysicsWorld& w = e->physics();
  if (world_ && world_ != &w) world_->Remove(*this);
  w.Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
  // Null once SyncColliders has freed the slot after an earlier disable.
  if (world_) world_->Remove(*this);
}

}  // namespace engine
