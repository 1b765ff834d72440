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
constexpr float kHysteresis = 1;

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

// How far the box of radius `bound` round `p` is from `box`, along the axis they are furthest
// apart on; zero or less when they overlap.
float Apart(b2Vec2 p, float bound, const b2AABB& box) {
  return std::max(std::max(box.lowerBound.x - (p.x + bound), (p.x - bound) - box.upperBound.x),
                  std::max(box.lowerBound.y - (p.y + bound), (p.y - bound) - box.upperBound.y));
}

}  // namespace

void PhysicsWorldImpl::GatherReach() {
  reach.clear();
  // With nothing made, placed or retyped since the last step, a dynamic body standing still with
  // no force, no joint and no contact (nothing in the world has a tree box near its own) stays
  // exactly where it is through this step: Box2D has nothing to move it with.
  const bool layoutKept = layoutGeneration == layoutAtLastPass;
  for (const BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->GetType() != b2_dynamicBody) continue;
    const b2Body& b = *s.body;
    const bool stays = layoutKept && !s.rigidbody->forced_ && !b.GetContactList() && !b.GetJointList() && StandsStill(b);
    const float grow = stays ? 0 : kStepReach;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) reach.push_back({f->GetAABB(i), grow, true});
  }
  CollectStillSensors();
  // A static trigger moves only when placed, which is before this pass.
  for (b2Fixture* sensor : stillSensors)
    reach.push_back({sensor->GetAABB(0), sensor->GetBody()->GetType() == b2_staticBody ? 0 : kStepReach, false});
}

void PhysicsWorldImpl::LeaveOutFarKinematics(float h) {
  if (kinematicCount == 0) return;
  GatherReach();
  // A body coming back may touch a dynamic body that would otherwise stand still through the
  // step, and send it off: such a body then reaches as far as any, and the bodies are looked at
  // again with that.
  while (PlaceFarKinematics(h)) {
  }
  layoutAtLastPass = layoutGeneration;
}

bool PhysicsWorldImpl::PlaceFarKinematics(float h) {
  bool reachGrew = false;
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
    b2Vec2 p = b.GetPosition();
    float bound = 0;
    if (!near) {
      if (s.boundGeneration != layoutGeneration) {
        s.boundRadius = BoundRadius(b);
        s.boundGeneration = layoutGeneration;
      }
      // Nothing can touch it during this step while everything stays further than its own move
      // and what the others can reach.
      ownStep = std::min(h * b.GetLinearVelocity().Length(), b2_maxTranslation);
      bound = s.boundRadius + ownStep + kSpare + (far ? 0 : kHysteresis);
      for (const Reach& r : reach) {
        const float apart = Apart(p, bound, r.box);
        near = near || apart <= r.grow;
        gap = std::min(gap, apart);
      }
    }
    if (!near) {
      // Each later step closes the gap by at most its own move and another's reach; its own move
      // may grow up to the translation limit, and what stands still now may move.
      const float steps = (gap - kStepReach - (b2_maxTranslation - ownStep)) / kMostClosing;
      s.quietUntil = stepIndex + 1 + static_cast<std::uint64_t>(std::clamp(steps, 0.0f, 1e6f));
    }
    if (far == !near) continue;
    // Whether it stood still where it was solved no longer holds once it leaves or comes back.
    s.seenAtRestPass = false;
    s.stoodStill = false;
    b.SetEnabled(near);
    // A body back for what it is rather than where it is (bound left at 0: it gained a trigger)
    // came with a layout change, so every reach is full already.
    if (!near || bound == 0) continue;
    for (Reach& r : reach)
      if (r.grow < kStepReach && r.dynamic && Apart(p, bound, r.box) <= kStepReach) {
        r.grow = kStepReach;
        reachGrew = true;
      }
  }
  return reachGrew;
}

void PhysicsWorldImpl::MoveFarKinematics(float h) {
  for (BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->IsEnabled()) continue;
    b2Body& b = *s.body;
    if (StandsStill(b)) continue;
    b2Vec2 v = b.GetLinearVelocity();
    float w = b.GetAngularVelocity();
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
