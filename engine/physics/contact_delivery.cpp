// Handing a step's contact events to the components. Callbacks may disable, deactivate or destroy
// anything, so every single call first checks again that both colliders are still there.
#include "engine/physics/physics_world_impl.h"

namespace engine {

Collider* PhysicsWorldImpl::LiveCollider(std::uint32_t slot, std::uint32_t serial) const {
  const ColliderSlot& s = colliders[slot];
  if (!s.inUse || s.serial != serial || !s.registered || s.rebuild) return nullptr;
  Collider* c = s.collider.Get();
  if (!c || c->world_ != &owner) return nullptr;
  const GameObject& o = c->gameObject();
  if (o.pendingDestroy() || !o.activeInHierarchy()) return nullptr;
  return c;
}

void PhysicsWorldImpl::Deliver() {
  // Nothing a callback does adds events (structural changes wait for the next step), but the
  // list is walked by index all the same.
  for (std::size_t k = 0; k < events.size(); ++k) {
    const ContactEvent e = events[k];
    DeliverSide(e, e.a, e.serialA, e.b, e.serialB, e.velocityAMinusB);
    DeliverSide(e, e.b, e.serialB, e.a, e.serialA, e.velocityAMinusB * -1.0f);
  }
  events.clear();
}

void PhysicsWorldImpl::DeliverSide(const ContactEvent& e, std::uint32_t self, std::uint32_t selfSerial,
                                   std::uint32_t other, std::uint32_t otherSerial, Vec3 velocity) {
  Collider* me = LiveCollider(self, selfSerial);
  if (!me || !LiveCollider(other, otherSerial)) return;
  // The collider's own object, then the object of the body it belongs to.
  Ref<GameObject> targets[2] = {&me->gameObject(), nullptr};
  if (const int bs = colliders[self].bodySlot; bs >= 0)
    if (Rigidbody* rb = bodies[static_cast<std::size_t>(bs)].rigidbody.Get(); rb && &rb->gameObject() != &me->gameObject())
      targets[1] = &rb->gameObject();

  for (const Ref<GameObject>& target : targets) {
    for (std::size_t i = 0;; ++i) {
      GameObject* o = target.Get();
      if (!o || i >= o->components().size()) break;
      if (!LiveCollider(self, selfSerial)) return;
      Collider* them = LiveCollider(other, otherSerial);
      if (!them) return;
      Component* c = o->components()[i].get();
      if (!c->enabled()) continue;
      if (e.trigger) {
        if (e.kind == ContactEventKind::Enter) c->OnTriggerEnter(*them);
        if (e.kind == ContactEventKind::Exit) c->OnTriggerExit(*them);
        continue;
      }
      Collision collision;
      collision.gameObject = &them->gameObject();
      collision.collider = them;
      const int obs = colliders[other].bodySlot;
      collision.rigidbody = obs >= 0 ? bodies[static_cast<std::size_t>(obs)].rigidbody.Get() : nullptr;
      collision.relativeVelocity = velocity;
      switch (e.kind) {
        case ContactEventKind::Enter: c->OnCollisionEnter(collision); break;
        case ContactEventKind::Stay: c->OnCollisionStay(collision); break;
        case ContactEventKind::Exit: c->OnCollisionExit(collision); break;
      }
    }
  }
}

}  // namespace engine
