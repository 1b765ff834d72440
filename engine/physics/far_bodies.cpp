// Kinematic bodies far from everything they could meet leave Box2D's world until something comes
// near.
//
// Traffic and crowds are kinematic bodies driven by velocities. Box2D made every one of them an
// island of its own every step, integrated it, swept its fixtures' boxes and moved them through its
// tree, and looked for pairs that it then refused (a kinematic body pairs only with a dynamic one).
// Most of them are streets away from the player. Such a body is switched off in Box2D (its proxies
// leave the tree; it keeps its fixtures, velocity and pose) and this layer moves it, with the same
// arithmetic as Box2D's island solver, writing the pose to the body every step so that whatever
// reads the body reads where it is. It is switched on again, at that pose, before the step in
// which a dynamic body or a trigger a kinematic body can enter could reach it.
//
// A far body is exactly a kinematic body whose Box2D body is disabled: nothing else in this world
// disables a body, and whatever re-enables one (a change of type) simply brings it back.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// How far a dynamic body's or a trigger's fixtures can go in one step, whatever its velocity now:
// Box2D's translation limit, and the corrections of its position iterations.
constexpr float kStepReach = b2_maxTranslation + 1;
// Room to spare, for rounding and for the margin of the trigger checks.
constexpr float kSpare = 0.5f;
// The most a gap between a far body and another's box can close in one step.
constexpr float kMostClosing = b2_maxTranslation + kStepReach;
// How much further a body must be to leave than to come back, so that a body on the edge does
// not go and come every step.
constexpr float kHysteresis = 4;

// The radius round the body's origin that holds every fixture, whatever the body's angle.
float BoundRadius(const b2Body& b) {
  b2Transform identity;
  identity.SetIdentity();
  float most = 0;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    for (int i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, identity, i);
      const float x = std::max(-box.lowerBound.x, box.upperBound.x);
      const float y = std::max(-box.lowerBound.y, box.upperBound.y);
      most = std::max(most, x * x + y * y);
    }
  }
  return std::sqrt(most);
}

// Whether the body may be moved by this layer: solid fixtures only (a trigger must be found by
// the queries of the world), no joint, and no contact (one exists only with a dynamic body whose
// tree box is near).
bool MayBeFar(const b2Body& b) {
  if (b.GetType() != b2_kinematicBody || b.GetJointList() || b.GetContactList()) return false;
  const b2Vec2 c = b.GetLocalCenter();
  if (c.x != 0 || c.y != 0) return false;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
    if (f->IsSensor()) return false;
  return true;
}

}  // namespace

void PhysicsWorldImpl::GatherReach() {
  reach.clear();
  for (const BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->GetType() != b2_dynamicBody) continue;
    for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext())
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) reach.push_back(f->GetAABB(i));
  }
  CollectStillSensors();
  for (b2Fixture* sensor : stillSensors) reach.push_back(sensor->GetAABB(0));
}

void PhysicsWorldImpl::LeaveOutFarKinematics(float h) {
  if (kinematicCount == 0) return;
  GatherReach();
  for (BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->GetType() != b2_kinematicBody) continue;
    b2Body& b = *s.body;
    const bool far = !b.IsEnabled();
    // Far from everything by more than the closing of the steps in between, with nothing placed,
    // made or retyped since.
    if (far && s.boundGeneration == layoutGeneration && stepIndex < s.quietUntil) continue;
    bool near = !MayBeFar(b);
    float gap = b2_maxFloat;  // from its box to the nearest box of the others
    float ownStep = 0;
    if (!near) {
      if (s.boundGeneration != layoutGeneration) {
        s.boundRadius = BoundRadius(b);
        s.boundGeneration = layoutGeneration;
      }
      // Nothing can touch it during this step while everything stays further than its own move
      // and a step's reach of the others.
      ownStep = std::min(h * b.GetLinearVelocity().Length(), b2_maxTranslation);
      const float bound = s.boundRadius + ownStep + kStepReach + kSpare + (far ? 0 : kHysteresis);
      const b2Vec2 p = b.GetPosition();
      for (const b2AABB& r : reach) {
        const float apart = std::max(std::max(r.lowerBound.x - (p.x + bound), (p.x - bound) - r.upperBound.x),
                                     std::max(r.lowerBound.y - (p.y + bound), (p.y - bound) - r.upperBound.y));
        gap = std::min(gap, apart);
      }
      near = gap <= 0;
    }
    if (!near) {
      // Each step closes the gap by at most its own move and another's reach; its own move may
      // grow up to the translation limit.
      const float steps = (gap - (b2_maxTranslation - ownStep)) / kMostClosing;
      s.quietUntil = stepIndex + 1 + static_cast<std::uint64_t>(std::clamp(steps, 0.0f, 1e6f));
    }
    if (far == !near) continue;
    // Whether it stood still where it was solved no longer holds once it leaves or comes back.
    s.seenAtRestPass = false;
    s.stoodStill = false;
    b.SetEnabled(near);
  }
}

void PhysicsWorldImpl::MoveFarKinematics(float h) {
  for (BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->IsEnabled()) continue;
    b2Body& b = *s.body;
    b2Vec2 v = b.GetLinearVelocity();
    float w = b.GetAngularVelocity();
    if (v.x == 0 && v.y == 0 && w == 0) continue;
    // Box2D's island solver, for a body no constraint touches: the same limits, kept in the
    // velocity as it keeps them, and the same sums.
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
      v *= b2_maxTranslation / translation.Length();
      b.SetLinearVelocity(v);
    }
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
      w *= b2_maxRotation / b2Abs(rotation);
      b.SetAngularVelocity(w);
    }
    b2Vec2 c = b.GetWorldCenter();
    float a = b.GetAngle();
    c += h * v;
    a += h * w;
    b.SetTransform(c, a);
  }
}

}  // namespace engine
