// Rigidbodies: creating and destroying their Box2D bodies, applying their settings, moving them
// where game code put them, and writing the simulated poses back to the transforms.
#include <cmath>
#include <string>

#include "engine/app/log.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

bool Frozen(std::uint32_t constraints, std::uint32_t axis) { return (constraints & axis) != 0; }

// Keeps a spinning body's yaw within a few turns, so that it never loses float precision.
float WrapYaw(float yaw) {
  if (yaw > -720 && yaw < 720) return yaw;
  yaw = std::fmod(yaw, 360.0f);
  return yaw > 180 ? yaw - 360 : (yaw <= -180 ? yaw + 360 : yaw);
}

}  // namespace

void PhysicsWorldImpl::SyncBodies() {
  for (std::uint32_t i = 0; i < bodies.size(); ++i) {
    BodySlot& s = bodies[i];
    if (!s.inUse) continue;
    Rigidbody* rb = s.rigidbody.Get();
    // A component that moved to another engine's world no longer belongs to this slot.
    if (rb && rb->world_ != &owner) rb = nullptr;
    const bool wanted = rb && s.registered;
    if (s.body && (!wanted || s.rebuild)) DestroyBody(i);
    s.rebuild = false;
    if (!wanted) {
      if (rb) {
        rb->slot_ = -1;
        rb->world_ = nullptr;
      }
      s = BodySlot{};
      freeBodies.push_back(i);
      continue;
    }
    if (!s.body) {
      CreateBody(i, *rb);
    } else if (/* a field game code changed since the last step */ rb->bodyType != s.type || rb->drag != s.drag || rb->angularDrag != s.angularDrag ||
               rb->constraints_ != s.constraints || rb->mass != s.mass) {
      ApplyBodySettings(i, *rb);
    }
  }
}

void PhysicsWorldImpl::CreateBody(std::uint32_t i, Rigidbody& rb) {
  BodySlot& s = bodies[i];
  Transform& t = rb.transform();
  Vec3 pos = t.position();
  float yaw = t.yaw();
  if (!Finite(pos) || !std::isfinite(yaw)) {
    Log::Warning("Rigidbody on " + rb.gameObject().Path() + " has no valid pose; starting it at the origin");
    pos = {};
    yaw = 0;
  }
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  def.position = ToB2(pos);
  def.angle = YawToAngle(yaw);
  def.linearDamping = NonNegative(rb.drag);
  def.angularDamping = NonNegative(rb.angularDrag);
  def.fixedRotation = Frozen(rb.constraints_, kFreezeRotationY);
  def.userData.pointer = i + 1;
  s.body = world.CreateBody(&def);
  rb.body = s.body;

  s.type = rb.bodyType;
  s.mass = rb.mass;
  s.drag = rb.drag;
  s.angularDrag = rb.angularDrag;
  s.constraints = rb.constraints_;
  s.syncedVersion = rb.transform().chainStamp();
  s.lastPosition = s.body->GetPosition();
  s.lastAngle = s.body->GetAngle();
  s.massDirty = true;
  s.jointDirty = true;
  // Frozen axes hold the pose the body starts from.
  rb.heldX_ = pos.x;
  rb.heldZ_ = pos.z;
  rb.heldYaw_ = yaw;
  attachDirty = true;
}

void PhysicsWorldImpl::DestroyBody(std::uint32_t i) {
  BodySlot& s = bodies[i];
  // Box2D frees the fixtures with the body; their colliders look for a new body.
  for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext()) {
    const std::uintptr_t tag = f->GetUserData().pointer;
    if (tag == 0) continue;
    ColliderSlot& cs = colliders[tag - 1];
    cs.fixture = nullptr;
    cs.bodySlot = -1;
    cs.bodyObject = nullptr;
    if (Collider* c = cs.collider.Get(); c && c->fixture == f) c->fixture = nullptr;
  }
  world.DestroyBody(s.body);
  stillSensorsDirty = true;
  ++layoutGeneration;
  if (Rigidbody* rb = s.rigidbody.Get(); rb && rb->body == s.body) rb->body = nullptr;
  s.body = nullptr;
  s.joint = nullptr;
  s.moving = false;
  attachDirty = true;
}

void PhysicsWorldImpl::ApplyBodySettings(std::uint32_t i, Rigidbody& rb) {
  BodySlot& s = bodies[i];
  b2Body* b = s.body;
  if (rb.bodyType != s.type) {
    b->SetType(ToB2(rb.bodyType));
    ++layoutGeneration;
    // SetType drops the body's contacts but lets Box2D find the new ones only a step later, which
    // would read as leaving and re-entering; re-enabling the body makes it look at once.
    b->SetEnabled(false);
    b->SetEnabled(true);
    s.type = rb.bodyType;
    s.massDirty = true;
    s.jointDirty = true;
    stillSensorsDirty = true;
  }
  if (rb.drag != s.drag) {
    b->SetLinearDamping(NonNegative(rb.drag));
    s.drag = rb.drag;
  }
  if (rb.angularDrag != s.angularDrag) {
    b->SetAngularDamping(NonNegative(rb.angularDrag));
    s.angularDrag = rb.angularDrag;
  }
  if (rb.constraints_ != s.constraints) {
    const bool fixed = Frozen(rb.constraints_, kFreezeRotationY);
    if (fixed != b->IsFixedRotation()) b->SetFixedRotation(fixed);
    s.constraints = rb.constraints_;
    s.massDirty = true;
    s.jointDirty = true;
  }
  if (rb.mass != s.mass) {
    s.mass = rb.mass;
    s.massDirty = true;
  }
}

void PhysicsWorldImpl::ApplyMass(BodySlot& s, Rigidbody& rb) {
  s.massDirty = false;
  float mass = rb.mass;
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody on " + rb.gameObject().Path() + " has mass " + std::to_string(mass) +
                 "; using 1");
    mass = 1;
  }
  // Triggers add no mass; the solid fixtures share it by area.
  float area = 0;
  for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1);
    area += md.mass;
  }
  const float density = area > 0 ? mass / area : 0;
  for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(f->IsSensor() ? 0 : density);
  s.body->ResetMassData();
  if (area <= 0 && s.body->GetType() == b2_dynamicBody) {
    b2MassData md;
    md.mass = mass;
    md.center.SetZero();
    md.I = mass * 0.125f;  // a disc one unit across
    s.body->SetMassData(&md);
  }
}

void PhysicsWorldImpl::RebuildJoint(BodySlot& s, Rigidbody& rb) {
  s.jointDirty = false;
  if (s.joint) {
    world.DestroyJoint(s.joint);
    s.joint = nullptr;
  }
  if (s.body->GetType() != b2_dynamicBody) return;
  const bool fx = Frozen(rb.constraints_, kFreezePositionX);
  const bool fz = Frozen(rb.constraints_, kFreezePositionZ);
  if (!fx && !fz) return;
  // The solver then treats a frozen axis as immovable, so whatever pushes the body bounces off it;
  // ReadBackBodies removes the little drift the solver leaves.
  b2Vec2 anchor = s.body->GetPosition();
  if (fx) anchor.x = rb.heldX_;
  if (fz) anchor.y = rb.heldZ_;
  if (fx && fz) {
    b2RevoluteJointDef def;
    def.bodyA = ground;
    def.bodyB = s.body;
    def.localAnchorA = anchor;
    def.localAnchorB.SetZero();
    def.referenceAngle = s.body->GetAngle();
    s.joint = world.CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    def.bodyA = ground;
    def.bodyB = s.body;
    def.localAnchorA = anchor;
    def.localAnchorB.SetZero();
    def.localAxisA = fx ? b2Vec2(0, 1) : b2Vec2(1, 0);  // the axis left free
    def.stiffness = 0;
    def.damping = 0;
    s.joint = world.CreateJoint(&def);
  }
}

void PhysicsWorldImpl::PushPose(BodySlot& s, Rigidbody& rb) {
  Transform& t = rb.transform();
  const Vec3 pos = t.position();
  const float yaw = t.yaw();
  if (!Finite(pos) || !std::isfinite(yaw)) {
    Log::Warning("Ignoring an invalid pose set on " + rb.gameObject().Path());
    return;
  }
  PlaceBody(*s.body, ToB2(pos), YawToAngle(yaw));
  s.body->SetAwake(true);
  // Game code placing a frozen body places what it holds, too.
  rb.heldX_ = pos.x;
  rb.heldZ_ = pos.z;
  rb.heldYaw_ = yaw;
  if (s.joint) s.jointDirty = true;
  s.lastPosition = s.body->GetPosition();
  s.lastAngle = s.body->GetAngle();
}

void PhysicsWorldImpl::PrepareBodies(float dt) {
  kinematicCount = 0;
  for (auto& s : bodies) {
    if (!s.inUse || !s.body) continue;
    Rigidbody& rb = *s.rigidbody.Get();  // checked alive by SyncBodies, and no game code ran since
    b2Body* b = s.body;
    if (s.massDirty) ApplyMass(s, rb);
    const std::uint64_t version = rb.transform().chainStamp();
    if (version != s.syncedVersion) {
      PushPose(s, rb);
      s.syncedVersion = version;
    }
    if (s.jointDirty) RebuildJoint(s, rb);

    if (rb.hasPending_) {
      rb.hasPending_ = false;
      if (rb.hasPendingVelocity_) {
        b->SetLinearVelocity(ToB2(rb.pendingVelocity_));
        rb.hasPendingVelocity_ = false;
      }
      if (rb.hasPendingAngularVelocity_) {
        b->SetAngularVelocity(rb.pendingAngularVelocity_);
        rb.hasPendingAngularVelocity_ = false;
      }
      if (rb.pendingForce_.x != 0 || rb.pendingForce_.z != 0) {
        b->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
        rb.pendingForce_ = {};
        rb.forced_ = true;
      }
      if (rb.pendingTorque_ != 0) {
        b->ApplyTorque(-rb.pendingTorque_, true);
        rb.pendingTorque_ = 0;
        rb.forced_ = true;
      }
      if (rb.hasMoveTarget_) {
        rb.hasMoveTarget_ = false;
        const b2Vec2 target = ToB2(rb.moveTarget_);
        if (b->GetType() == b2_kinematicBody) {
          s.moving = true;
          s.moveTarget = target;
          s.velocityBeforeMove = b->GetLinearVelocity();
          b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
        } else {
          PlaceBody(*b, target, b->GetAngle());
          rb.heldX_ = target.x;
          rb.heldZ_ = target.y;
          if (s.joint) RebuildJoint(s, rb);
        }
      }
    }

    const std::uint32_t c = rb.constraints_;
    if (Frozen(c, kFreezePositionX | kFreezePositionZ)) {
      b2Vec2 v = b->GetLinearVelocity();
      if (Frozen(c, kFreezePositionX)) v.x = 0;
      if (Frozen(c, kFreezePositionZ)) v.y = 0;
      b->SetLinearVelocity(v);
    }
    if (Frozen(c, kFreezeRotationY)) b->SetAngularVelocity(0);
    if (b->GetType() == b2_kinematicBody) ++kinematicCount;
  }
}

void PhysicsWorldImpl::ReadBackBodies() {
  for (auto& s : bodies) {
    if (!s.inUse || !s.body || s.body->GetType() == b2_staticBody) continue;
    Rigidbody& rb = *s.rigidbody.Get();
    b2Body* b = s.body;
    rb.forced_ = false;  // Box2D clears forces after each step
    if (s.moving) {
      s.moving = false;
      PlaceBody(*b, s.moveTarget, b->GetAngle());
      b->SetLinearVelocity(s.velocityBeforeMove);
    }
    const std::uint32_t c = rb.constraints_;
    if (Frozen(c, kFreezePositionX | kFreezePositionZ)) {
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (Frozen(c, kFreezePositionX)) {
        p.x = rb.heldX_;
        v.x = 0;
      }
      if (Frozen(c, kFreezePositionZ)) {
        p.y = rb.heldZ_;
        v.y = 0;
      }
      if (p.x != b->GetPosition().x || p.y != b->GetPosition().y) PlaceBody(*b, p, b->GetAngle());
      b->SetLinearVelocity(v);
    }

    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle();
    const bool moved = p.x != s.lastPosition.x || p.y != s.lastPosition.y;
    const bool turned = angle != s.lastAngle;
    if (!moved && !turned) continue;
    Transform& t = rb.gameObject().transform;
    if (moved) t.SetPosition({p.x, t.position().y, p.y});
    // The yaw advances by what the body turned, so that it keeps the range game code gave it.
    if (turned) t.SetYaw(WrapYaw(t.yaw() + AngleToYaw(angle - s.lastAngle)));
    s.lastPosition = p;
    s.lastAngle = angle;
    s.syncedVersion = rb.transform().chainStamp();
  }
}

}  // namespace engine
