// Which colliders touch: Box2D's begin and end callbacks, our own overlap pass for triggers that
// Box2D leaves out, and the events of one step that Deliver then hands to the components.
#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Widening of a fixture's box before it is compared with a trigger's (Box2D's own fat margin).
constexpr float kSensorBoxMargin = 0.1f;

std::uint32_t SlotOf(b2Fixture* f) { return static_cast<std::uint32_t>(f->GetUserData().pointer - 1); }
bool Ours(b2Fixture* f) { return f->GetUserData().pointer != 0; }

bool FiltersAllow(const b2Filter& a, const b2Filter& b) {
  return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

void Erase(std::vector<std::uint32_t>& list, std::uint32_t id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- pairs

int PhysicsWorldImpl::FindPair(std::uint32_t a, std::uint32_t b) const {
  const auto& la = colliders[a].pairs;
  const auto& lb = colliders[b].pairs;
  for (std::uint32_t id : la.size() <= lb.size() ? la : lb) {
    const ContactPair& p = pairs[id];
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return static_cast<int>(id);
  }
  return -1;
}

std::uint32_t PhysicsWorldImpl::AddPair(std::uint32_t a, std::uint32_t b, bool trigger, bool manual) {
  std::uint32_t id;
  if (!freePairs.empty()) {
    id = freePairs.back();
    freePairs.pop_back();
  } else {
    id = static_cast<std::uint32_t>(pairs.size());
    pairs.emplace_back();
  }
  ContactPair& p = pairs[id];
  p = ContactPair{};
  p.a = a;
  p.b = b;
  p.inUse = true;
  p.trigger = trigger;
  p.manual = manual;
  p.beganStep = stepIndex;
  p.seenStep = stepIndex;
  colliders[a].pairs.push_back(id);
  colliders[b].pairs.push_back(id);
  ++pairCount;
  if (manual) ++manualCount;
  return id;
}

void PhysicsWorldImpl::RemovePair(std::uint32_t id) {
  ContactPair& p = pairs[id];
  if (!p.inUse) return;
  Erase(colliders[p.a].pairs, id);
  Erase(colliders[p.b].pairs, id);
  if (p.manual) --manualCount;
  if (p.suspended) --suspendedCount;
  p.inUse = false;
  freePairs.push_back(id);
  --pairCount;
}

void PhysicsWorldImpl::DropPairs(std::uint32_t collider) {
  auto& list = colliders[collider].pairs;
  while (!list.empty()) RemovePair(list.back());
}

b2Vec2 PhysicsWorldImpl::VelocityOf(std::uint32_t collider) const {
  const b2Fixture* f = colliders[collider].fixture;
  return f ? f->GetBody()->GetLinearVelocity() : b2Vec2(0, 0);
}

void PhysicsWorldImpl::PushEvent(ContactEventKind kind, const ContactPair& p) {
  const b2Vec2 v = VelocityOf(p.a) - VelocityOf(p.b);
  events.push_back({kind, p.trigger, p.a, p.b, colliders[p.a].serial, colliders[p.b].serial, {v.x, 0, v.y}});
}

// ---------------------------------------------------------------- Box2D callbacks

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!Ours(fa) || !Ours(fb)) return;
  const std::uint32_t a = SlotOf(fa), b = SlotOf(fb);
  if (const int id = FindPair(a, b); id >= 0) {
    // The same two colliders touching again through rebuilt fixtures, or a pair our overlap
    // pass found first: it carries on without a second enter.
    ContactPair& p = pairs[static_cast<std::size_t>(id)];
    if (p.suspended) {
      p.suspended = false;
      --suspendedCount;
    }
    if (p.manual) {
      p.manual = false;
      --manualCount;
    }
    return;
  }
  const std::uint32_t id = AddPair(a, b, fa->IsSensor() || fb->IsSensor(), false);
  PushEvent(ContactEventKind::Enter, pairs[id]);
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!Ours(fa) || !Ours(fb)) return;
  const std::uint32_t a = SlotOf(fa), b = SlotOf(fb);
  const int found = FindPair(a, b);
  if (found < 0) return;
  const auto id = static_cast<std::uint32_t>(found);
  ContactPair& p = pairs[id];
  if (!inStep) {
    // We are rebuilding a fixture or body. If both colliders stay, the next step decides whether
    // they still touch; otherwise the pair goes quietly.
    const ColliderSlot& ca = colliders[a];
    const ColliderSlot& cb = colliders[b];
    if (ca.registered && !ca.rebuild && cb.registered && !cb.rebuild && ca.collider && cb.collider) {
      if (!p.suspended) {
        p.suspended = true;
        ++suspendedCount;
      }
    } else {
      RemovePair(id);
    }
    return;
  }
  if (p.manual) return;
  PushEvent(ContactEventKind::Exit, p);
  RemovePair(id);
}

// ---------------------------------------------------------------- triggers Box2D leaves out

// Box2D only makes contacts where a dynamic body takes part. A kinematic body (the helicopter on
// a path, a moving platform) must still enter and leave trigger zones, static or kinematic, so
// its fixtures are checked against those by hand after each step.
class KinematicSensorQuery : public b2QueryCallback {
 public:
  KinematicSensorQuery(PhysicsWorldImpl& w, std::uint32_t bodySlot, b2Fixture* fixture)
      : world_(w), bodySlot_(bodySlot), fixture_(fixture), body_(fixture->GetBody()) {}

  bool ReportFixture(b2Fixture* other) override {
    b2Body* ob = other->GetBody();
    if (ob == body_ || ob->GetType() == b2_dynamicBody || !Ours(other)) return true;
    // Between two kinematic bodies the one in the lower slot reports the pair.
    if (ob->GetType() == b2_kinematicBody && ob->GetUserData().pointer - 1 <= bodySlot_) return true;
    if (!fixture_->IsSensor() && !other->IsSensor()) return true;
    if (!FiltersAllow(fixture_->GetFilterData(), other->GetFilterData())) return true;
    if (!b2TestOverlap(fixture_->GetShape(), 0, other->GetShape(), 0, body_->GetTransform(), ob->GetTransform()))
      return true;
    world_.SeeManualPair(SlotOf(fixture_), SlotOf(other));
    return true;
  }

 private:
  PhysicsWorldImpl& world_;
  std::uint32_t bodySlot_;
  b2Fixture* fixture_;
  b2Body* body_;
};

void PhysicsWorldImpl::SeeManualPair(std::uint32_t a, std::uint32_t b) {
  const int found = FindPair(a, b);
  if (found < 0) {
    const std::uint32_t id = AddPair(a, b, true, true);
    PushEvent(ContactEventKind::Enter, pairs[id]);
    return;
  }
  ContactPair& p = pairs[static_cast<std::size_t>(found)];
  if (p.suspended) {
    // It was Box2D's until the body turned kinematic; ours from here on.
    p.suspended = false;
    --suspendedCount;
    if (!p.manual) {
      p.manual = true;
      ++manualCount;
    }
  }
  if (p.manual) p.seenStep = stepIndex;
}

void PhysicsWorldImpl::CollectStillSensors() {
  // Which fixtures are still triggers changes only with a fixture or a body type.
  if (!stillSensorsDirty) return;
  stillSensorsDirty = false;
  stillSensors.clear();
  for (const ColliderSlot& s : colliders)
    if (s.inUse && s.fixture && s.fixture->IsSensor() && s.fixture->GetBody()->GetType() != b2_dynamicBody)
      stillSensors.push_back(s.fixture);
}

bool PhysicsWorldImpl::NearStillSensor(const b2AABB& box) const {
  // Shapes that overlap have boxes that overlap; the margin keeps rounding on the safe side.
  const b2Vec2 margin(kSensorBoxMargin, kSensorBoxMargin);
  const b2AABB wide{box.lowerBound - margin, box.upperBound + margin};
  for (b2Fixture* sensor : stillSensors)
    if (b2TestOverlap(wide, sensor->GetAABB(0))) return true;
  return false;
}

void PhysicsWorldImpl::TrackKinematicSensors() {
  if (kinematicCount == 0 && manualCount == 0) return;
  // Only a trigger makes a pair here, so a solid kinematic fixture nowhere near a trigger (the
  // traffic and the crowds, nearly always) needs no query of the world.
  CollectStillSensors();
  for (std::uint32_t i = 0; i < bodies.size(); ++i) {
    const BodySlot& s = bodies[i];
    // A far body (far_bodies.cpp) is out of the world and nowhere near a trigger.
    if (!s.inUse || !s.body || s.body->GetType() != b2_kinematicBody || !s.body->IsEnabled()) continue;
    for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext()) {
      if (!Ours(f)) continue;
      if (!f->IsSensor() && !NearStillSensor(f->GetAABB(0))) continue;
      KinematicSensorQuery query(*this, i, f);
      world.QueryAABB(&query, f->GetAABB(0));
    }
  }
  if (manualCount == 0) return;
  for (std::uint32_t id = 0; id < pairs.size(); ++id) {
    ContactPair& p = pairs[id];
    if (!p.inUse || !p.manual || p.seenStep == stepIndex) continue;
    PushEvent(ContactEventKind::Exit, p);
    RemovePair(id);
  }
}

// ---------------------------------------------------------------- end of step

void PhysicsWorldImpl::CloseSuspendedPairs() {
  if (suspendedCount == 0) return;
  for (std::uint32_t id = 0; id < pairs.size(); ++id) {
    ContactPair& p = pairs[id];
    if (!p.inUse || !p.suspended) continue;
    PushEvent(ContactEventKind::Exit, p);
    RemovePair(id);
  }
}

void PhysicsWorldImpl::CollectStays() {
  for (const ContactPair& p : pairs)
    if (p.inUse && !p.trigger && p.beganStep != stepIndex) PushEvent(ContactEventKind::Stay, p);
}

}  // namespace engine
