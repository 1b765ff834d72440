// Kinematic bodies standing still sleep through Box2D's step.
//
// Nothing in this world sleeps by Box2D's own rule (a body resting in a trigger must still see it
// come and go), so every kinematic body used to be an island of its own every step: traffic
// waiting at a junction and people standing about were integrated at zero velocity and their
// boxes moved in the broad-phase by nothing. Solving such a body changes no number once it has
// been solved at rest where it stands (its sweep is settled, its tree box already shrunk to its
// resting size). So a kinematic body that stood still at the same pose when the last step began
// and stands still now, with no joint and no contact, sleeps through this step unless a dynamic
// fixture's tree box may come near its own; anything else wakes it first. Box2D wakes a body
// itself when it is given a velocity, a pose or a type, and pairs a kinematic fixture only with a
// dynamic one whose tree box overlaps, so every step comes out exactly as with the body awake.
// (A kinematic body far from everything it could meet is out of Box2D's world altogether:
// far_bodies.cpp.)
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// A fixture that has not moved keeps a tree box within the "huge" box round its own that Box2D
// lets it keep before shrinking it.
constexpr float kRestingReach = 5 * b2_aabbExtension;
// A moved fixture's tree box is widened by its margin and four times the step's displacement,
// which the translation limit and the position corrections bound.
constexpr float kMovedReach = kRestingReach + 4 * (2 * b2_maxTranslation + 10 * b2_maxLinearCorrection);

b2AABB Grown(b2AABB box, float by) {
  box.lowerBound -= b2Vec2(by, by);
  box.upperBound += b2Vec2(by, by);
  return box;
}

// Whether the body is where it was when the last step began, bit for bit (a pose at minus zero is
// not yet the pose Box2D's solver leaves it at), and notes where it is now.
bool Unmoved(BodySlot& s) {
  const b2Vec2 p = s.body->GetPosition();
  const float a = s.body->GetAngle();
  const bool same = s.seenAtRestPass && SameBits(p.x, s.passPosition.x) && SameBits(p.y, s.passPosition.y) &&
                    SameBits(a, s.passAngle);
  s.seenAtRestPass = true;
  s.passPosition = p;
  s.passAngle = a;
  return same;
}

}  // namespace

void PhysicsWorldImpl::GatherDynamicBoxes() {
  dynamicBoxes.clear();
  if (kinematicCount == 0) return;
  for (BodySlot& s : bodies) {
    if (!s.inUse || !s.body || s.body->GetType() != b2_dynamicBody) continue;
    const float reach = Unmoved(s) ? kRestingReach : kMovedReach;
    s.stoodStill = false;  // if it turns kinematic, it has not stood still as one
    b2AABB all;
    all.lowerBound.Set(b2_maxFloat, b2_maxFloat);
    all.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
    for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext())
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) all.Combine(f->GetAABB(i));
    if (all.lowerBound.x <= all.upperBound.x) dynamicBoxes.push_back(Grown(all, reach));
  }
}

void PhysicsWorldImpl::RestStillKinematics() {
  if (kinematicCount == 0) return;
  // The kinematic bodies in the world standing still where they were solved at rest are kept for
  // the test against the dynamic boxes.
  settledKinematics.clear();
  for (BodySlot& s : bodies) {
    if (!s.inUse || !s.body || !s.body->IsEnabled() || s.body->GetType() != b2_kinematicBody) continue;
    b2Body& b = *s.body;
    if (!StandsStill(b)) {
      s.stoodStill = false;
      if (!b.IsAwake()) b.SetAwake(true);
      continue;
    }
    const bool settled = Unmoved(s) && s.stoodStill;
    s.stoodStill = true;
    if (settled && !b.GetJointList() && !b.GetContactList()) {
      settledKinematics.push_back(&b);
    } else if (!b.IsAwake()) {
      b.SetAwake(true);
    }
  }
  for (b2Body* b : settledKinematics) {
    bool near = false;
    for (b2Fixture* f = b->GetFixtureList(); f && !near; f = f->GetNext())
      for (int i = 0; i < f->GetShape()->GetChildCount() && !near; ++i) {
        const b2AABB box = Grown(f->GetAABB(i), kRestingReach);
        for (const b2AABB& d : dynamicBoxes) near = near || b2TestOverlap(box, d);
      }
    if (b->IsAwake() != near) b->SetAwake(near);
  }
}

}  // namespace engine
