// Rigidbody: the parts game code calls. Until the world has made the Box2D body (at the next
// fixed step), requests are kept and applied when it does.
#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {
// The body pointer is kept untyped, so each use of Box2D casts it here.
b2Body* BodyOf(void* p) { return static_cast<b2Body*>(p); }
}  // namespace

void Rigidbody::OnEnable() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  PhysicsWorld& w = e->physics();
  // Leaves the previous world before joining another, so that one never keeps a body that has
  // moved on.
  if (world_ && world_ != &w) world_->Remove(*this);
  w.Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Remove(*this);
}

// Every call records the present place and yaw afresh, from the body when there is one, else from
// the transform.
void Rigidbody::SetConstraints(std::uint32_t c) {
  constraints_ = c;
  if (body) {
    const b2Body* b = BodyOf(body);
    heldX_ = b->GetPosition().x;
    // The physics plane is the ground: Box2D's y is the world's z.
    heldZ_ = b->GetPosition().y;
    heldYaw_ = AngleToYaw(b->GetAngle());
  } else {
    const Vec3 p = transform().position();
    heldX_ = p.x;
    heldZ_ = p.z;
    heldYaw_ = transform().yaw();
  }
}

Vec3 Rigidbody::velocity() const {
  Vec3 v{};
  if (body) {
    const b2Vec2 lv = BodyOf(body)->GetLinearVelocity();
    v = {lv.x, 0, lv.y};
  } else if (hasPendingVelocity_) {
    v = {pendingVelocity_.x, 0, pendingVelocity_.z};
  }
  // A frozen axis reads as 0 whatever the body or the pending request holds.
  if (constraints_ & kFreezePositionX) v.x = 0;
  if (constraints_ & kFreezePositionZ) v.z = 0;
  return v;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!Finite(v)) return;
  if (body) {
    BodyOf(body)->SetLinearVelocity(ToB2(v));
    return;
  }
  // A later call replaces the pending velocity, while AddForce and AddTorque add to theirs.
  pendingVelocity_ = {v.x, 0, v.z};
  hasPendingVelocity_ = true;
  hasPending_ = true;
}

float Rigidbody::angularVelocity() const {
  if (constraints_ & kFreezeRotationY) return 0;
  if (body) return AngleToYaw(BodyOf(body)->GetAngularVelocity());
  // The pending value is already in Box2D's angle terms, so it is converted back just like the
  // body's own.
  return hasPendingAngularVelocity_ ? AngleToYaw(pendingAngularVelocity_) : 0;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond) || (constraints_ & kFreezeRotationY)) return;
  const float w = YawToAngle(degreesPerSecond);
  if (body) {
    BodyOf(body)->SetAngularVelocity(w);
    return;
  }
  pendingAngularVelocity_ = w;
  hasPendingAngularVelocity_ = true;
  hasPending_ = true;
}

void Rigidbody::AddForce(Vec3 force) {
  if (!Finite(force)) return;
  if (body) {
    BodyOf(body)->ApplyForceToCenter(ToB2(force), true);
    forced_ = true;
    return;
  }
  // Forces asked for before the body exists add up: two of x = 3 leave 6 pending.
  pendingForce_ = pendingForce_ + Vec3{force.x, 0, force.z};
  hasPending_ = true;
}

void Rigidbody::AddTorque(float torque) {
  if (!std::isfinite(torque)) return;
  // Positive torque turns the yaw up, which is clockwise from above: Box2D's negative direction.
  if (body) {
    BodyOf(body)->ApplyTorque(-torque, true);
    forced_ = true;
    return;
  }
  // Kept with the caller's sign, unlike the pending angular velocity, so it still has to be
  // negated when applied.
  pendingTorque_ += torque;
  hasPending_ = true;
}

// Only records the target, even when the body exists; the last call wins.
void Rigidbody::MovePosition(Vec3 position) {
  if (!Finite(position)) return;
  moveTarget_ = position;
  hasMoveTarget_ = true;
  hasPending_ = true;
}

}  // namespace engine
