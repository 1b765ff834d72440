#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/physics/physics_world_impl.h"

// ---------------------------------------------------------------- Box2D's step timer

// Box2D times every step, and every island of every step, for a profile (b2World::GetProfile)
// that this engine never reads; Debian builds it with the timer on, and on Linux each reading is
// a gettimeofday. Traffic and crowds make every kinematic body an island of its own, so that was
// hundreds of clock readings a step. The library calls its timer through the dynamic linker, so
// these definitions in the program take the place of the library's: the timer reads nothing and
// the profile stays at zero. Nothing else about a step changes.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::size_t kPairsPerCollider = 8;
}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::Add(Rigidbody& body) { impl_->Add(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->Remove(body); }
void PhysicsWorld::Add(Collider& collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->Remove(collider); }

int PhysicsWorld::BodyCount() const { return impl_->world.GetBodyCount() - 1; }  // not the ground
int PhysicsWorld::FixtureCount() const { return impl_->FixtureCount(); }
int PhysicsWorld::ContactCount() const { return impl_->pairCount; }
b2World& PhysicsWorld::box2d() { return impl_->world; }

// ---------------------------------------------------------------- the world

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
  // A body resting in a trigger zone must still see the zone come and go, so nothing sleeps.
  world.SetAllowSleeping(false);
  world.SetContactListener(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  ground = world.CreateBody(&def);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Normally the scenes are gone by now; whatever is left must not point at the freed world.
  for (auto& s : bodies)
    if (Rigidbody* rb = s.inUse ? s.rigidbody.Get() : nullptr; rb && rb->world_ == &owner) {
      rb->body = nullptr;
      rb->slot_ = -1;
      rb->world_ = nullptr;
    }
  for (auto& s : colliders)
    if (Collider* c = s.inUse ? s.collider.Get() : nullptr; c && c->world_ == &owner) {
      c->fixture = nullptr;
      c->slot_ = -1;
      c->world_ = nullptr;
    }
  world.SetContactListener(nullptr);
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  ++stepIndex;
  // Structural changes first, all outside b2World::Step.
  SyncBodies();
  SyncColliders();
  PrepareBodies(dt);
  GatherDynamicBoxes();
  LeaveOutFarKinematics(dt);
  RestStillKinematics();

  inStep = true;
  world.Step(dt, kVelocityIterations, kPositionIterations);
  inStep = false;
  MoveFarKinematics(dt);

  ReadBackBodies();
  TrackKinematicSensors();
  CloseSuspendedPairs();
  CollectStays();
  Deliver();
}

int PhysicsWorldImpl::FixtureCount() const {
  int n = 0;
  for (const auto& s : colliders)
    if (s.inUse && s.fixture) ++n;
  return n;
}

// ---------------------------------------------------------------- registration

void PhysicsWorldImpl::Add(Rigidbody& rb) {
  if (rb.slot_ >= 0 && rb.world_ == &owner) {
    BodySlot& s = bodies[static_cast<std::size_t>(rb.slot_)];
    if (s.registered) return;
    s.registered = true;
    s.rebuild = true;
    attachDirty = true;
    return;
  }
  std::uint32_t i;
  if (!freeBodies.empty()) {
    i = freeBodies.back();
    freeBodies.pop_back();
  } else {
    i = static_cast<std::uint32_t>(bodies.size());
    bodies.emplace_back();
  }
  BodySlot& s = bodies[i];
  s = BodySlot{};
  s.rigidbody = &rb;
  s.inUse = true;
  s.registered = true;
  rb.slot_ = static_cast<int>(i);
  rb.world_ = &owner;
  attachDirty = true;
}

void PhysicsWorldImpl::Remove(Rigidbody& rb) {
  if (rb.slot_ < 0 || rb.world_ != &owner) return;
  BodySlot& s = bodies[static_cast<std::size_t>(rb.slot_)];
  if (!s.registered) return;
  s.registered = false;
  attachDirty = true;
}

void PhysicsWorldImpl::Add(Collider& c) {
  if (c.slot_ >= 0 && c.world_ == &owner) {
    ColliderSlot& s = colliders[static_cast<std::size_t>(c.slot_)];
    if (s.registered) return;
    s.registered = true;
    s.rebuild = true;
    return;
  }
  std::uint32_t i;
  if (!freeColliders.empty()) {
    i = freeColliders.back();
    freeColliders.pop_back();
  } else {
    i = static_cast<std::uint32_t>(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& s = colliders[i];
  const std::uint32_t serial = s.serial + 1;
  std::vector<std::uint32_t> keepCapacity = std::move(s.pairs);
  keepCapacity.clear();
  s = ColliderSlot{};
  s.pairs = std::move(keepCapacity);
  // Room for the usual handful of contacts, so that stepping does not allocate for them.
  s.pairs.reserve(kPairsPerCollider);
  s.serial = serial;
  s.collider = &c;
  s.inUse = true;
  s.registered = true;
  c.slot_ = static_cast<int>(i);
  c.world_ = &owner;
}

void PhysicsWorldImpl::Remove(Collider& c) {
  if (c.slot_ < 0 || c.world_ != &owner) return;
  const auto i = static_cast<std::uint32_t>(c.slot_);
  ColliderSlot& s = colliders[i];
  if (!s.registered) return;
  s.registered = false;
  // Leaving is silent for both sides, and nothing more is delivered for this collider.
  DropPairs(i);
}

}  // namespace engine
