// Colliders: finding the body each one belongs to, building its fixture, and keeping the
// fixture in line with the component's fields and the object's layer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/app/log.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Half extents below this make Box2D polygons degenerate.
constexpr float kMinExtent = 0.005f;

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

Vec2 WorldScale(const GameObject& o) {
  float sx = 1, sz = 1;
  for (const GameObject* p = &o; p; p = p->parent()) {
    const Vec3 s = p->transform.localScale();
    sx *= s.x;
    sz *= s.z;
  }
  return {std::fabs(sx), std::fabs(sz)};
}

ShapeKind KindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
  if (dynamic_cast<const CircleCollider*>(&c)) return ShapeKind::Circle;
  return ShapeKind::Unsupported;
}

int UsableLayer(const Collider& c) {
  const int layer = c.gameObject().layer;
  if (layer >= 0 && layer < Physics::kLayerCount) return layer;
  Log::Warning(c.gameObject().Path() + " is on layer " + std::to_string(layer) + ", outside 0.." +
               std::to_string(Physics::kLayerCount - 1) + "; its collider uses layer 0");
  return 0;
}

b2Filter MakeFilter(int layer) {
  b2Filter f;
  f.categoryBits = static_cast<std::uint16_t>(1u << layer);
  f.maskBits = physics_detail::LayerMask(layer);
  f.groupIndex = 0;
  return f;
}

float Extent(float size, float scale, const Collider& c) {
  const float e = std::fabs(size) * scale;
  if (e >= kMinExtent && std::isfinite(e)) return e;
  Log::Warning("Collider on " + c.gameObject().Path() + " has no usable size; making it tiny");
  return kMinExtent;
}

float Clamped(float v, float lo) { return std::isfinite(v) && v > lo ? v : lo; }

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Hands `word(index, value)` the fields ShapeChanged and UpdateFixtureSettings compare, as they
// read now, one 32-bit word each (a circle's words past its radius are not handed: they stay
// zero); stops at the first for which `word` says false, and says whether it went through.
template <typename Word>
bool EachReadingWord(const Collider& c, ShapeKind kind, Word word) {
  if (!word(0, c.isTrigger ? 1u : 0u) || !word(1, Bits(c.center.x)) || !word(2, Bits(c.center.y)) ||
      !word(3, Bits(c.center.z)) || !word(4, Bits(c.friction)) || !word(5, Bits(c.bounciness)) ||
      !word(6, static_cast<std::uint32_t>(c.gameObject().layer)))
    return false;
  if (kind == ShapeKind::Box) {
    const auto& bc = static_cast<const BoxCollider&>(c);
    return word(7, Bits(bc.size.x)) && word(8, Bits(bc.size.z)) && word(9, Bits(bc.cornerRadius));
  }
  if (kind == ShapeKind::Circle) return word(7, Bits(static_cast<const CircleCollider&>(c).radius));
  return true;
}

ColliderReading ReadingOf(const Collider& c, ShapeKind kind, std::uint64_t layerGeneration) {
  ColliderReading r;
  EachReadingWord(c, kind, [&](std::size_t i, std::uint32_t v) {
    r.words[i] = v;
    return true;
  });
  r.layerGeneration = layerGeneration;
  return r;
}

// Whether the collider's fields read as `r` (taken with the same shape kind), compared in place:
// the step's most common question, asked without building a reading to compare.
bool ReadsAs(const Collider& c, ShapeKind kind, std::uint64_t layerGeneration, const ColliderReading& r) {
  return r.layerGeneration == layerGeneration &&
         EachReadingWord(c, kind, [&](std::size_t i, std::uint32_t v) { return r.words[i] == v; });
}

void PrefetchCollider(const ColliderSlot& s) {
  if (s.inUse)
    if (const Collider* c = s.collider.Get()) __builtin_prefetch(c);
}

void PrefetchObject(const ColliderSlot& s) {
  if (s.inUse)
    if (const Collider* c = s.collider.Get()) __builtin_prefetch(&c->gameObject().layer);
}

}  // namespace

void PhysicsWorldImpl::SyncColliders() {
  // No game code runs during the sync, so the layer table stays as it is, and no collider or
  // body is added: the slots stay where they are.
  const std::uint64_t layerGeneration = physics_detail::LayerTableGeneration();
  const bool attachmentsChanged = attachDirty;
  const auto count = static_cast<std::uint32_t>(colliders.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    // The colliders and their objects lie all over the heap, and most of this loop is waiting
    // for them: ask for those a few slots ahead early.
    if (i + 4 < count) PrefetchCollider(colliders[i + 4]);
    if (i + 2 < count) PrefetchObject(colliders[i + 2]);
    ColliderSlot& s = colliders[i];
    if (!s.inUse) continue;
    Collider* c = s.collider.Get();
    if (c && c->world_ != &owner) c = nullptr;  // moved to another engine's world
    if (!c || !s.registered) {
      DropPairs(i);
      DestroyFixture(i);
      if (c) {
        c->slot_ = -1;
        c->world_ = nullptr;
      }
      s.inUse = false;
      s.registered = false;
      s.collider.Reset();
      freeColliders.push_back(i);
      continue;
    }
    if (s.rebuild) {
      DestroyFixture(i);
      s.rebuild = false;
    }
    if (s.fixture && attachmentsChanged && ResolveBody(*c) != s.bodySlot) DestroyFixture(i);
    // Fields that read as they did after the last sync match what the fixture holds, so only
    // the object's scale is left to compare; otherwise every field is compared in full. (The
    // shape kind is known once a fixture was built.)
    const bool fieldsAsBefore = s.fixture && ReadsAs(*c, s.kind, layerGeneration, s.reading);
    if (fieldsAsBefore) {
      const std::uint64_t stamp = c->transform().chainStamp();
      if (stamp != s.scaleStamp) {
        if (ScaleChanged(s, *c)) DestroyFixture(i);
        s.scaleStamp = stamp;
      }
    } else {
      if (s.fixture && c->isTrigger != s.isTrigger) {
        // A trigger turning solid (or back) is a different collider to whoever touches it.
        DropPairs(i);
        DestroyFixture(i);
      }
      if (s.fixture && ShapeChanged(s, *c)) DestroyFixture(i);
    }
    if (s.fixture && s.bodySlot >= 0) {
      const GameObject* bodyObject = s.bodyObject;
      if (bodyObject != &c->gameObject() && ChainVersion(c->gameObject(), bodyObject) != s.syncedVersion)
        DestroyFixture(i);  // moved within its body: rebuilt at the new offset
    }
    if (!s.fixture) {
      CreateFixture(i, *c, ResolveBody(*c));
      s.reading = ReadingOf(*c, s.kind, layerGeneration);
      continue;
    }
    if (!fieldsAsBefore) {
      UpdateFixtureSettings(s, *c);
      s.reading = ReadingOf(*c, s.kind, layerGeneration);
    }
    if (s.ownBody) {
      // A static collider follows its object when game code moves it.
      const std::uint64_t v = c->transform().chainStamp();
      if (v != s.syncedVersion) {
        s.syncedVersion = v;
        const Transform& t = c->transform();
        const Vec3 pos = t.position();
        const float yaw = t.yaw();
        if (Finite(pos) && std::isfinite(yaw)) {
          PlaceBody(*s.ownBody, ToB2(pos), YawToAngle(yaw));
        } else {
          Log::Warning("Ignoring an invalid pose set on " + c->gameObject().Path());
        }
      }
    }
  }
  attachDirty = false;
}

int PhysicsWorldImpl::ResolveBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_ >= 0 && rb->world_ == &owner) {
        const BodySlot& bs = bodies[static_cast<std::size_t>(rb->slot_)];
        if (bs.registered && bs.body) return rb->slot_;
      }
  return -1;
}

void PhysicsWorldImpl::CreateFixture(std::uint32_t i, Collider& c, int bodySlot) {
  ColliderSlot& s = colliders[i];
  const ShapeKind kind = KindOf(c);
  if (kind == ShapeKind::Unsupported) {
    if (s.kind != ShapeKind::Unsupported)
      Log::Warning(c.TypeName() + " on " + c.gameObject().Path() + " has no shape the physics world knows");
    s.kind = kind;
    return;
  }
  s.kind = kind;
  GameObject& o = c.gameObject();
  b2Body* body;
  b2Transform offset;  // of the collider's object in the body's frame
  offset.SetIdentity();
  if (bodySlot >= 0) {
    BodySlot& bs = bodies[static_cast<std::size_t>(bodySlot)];
    body = bs.body;
    const GameObject& bo = bs.rigidbody->gameObject();
    if (&bo != &o) {
      const Vec3 d = RotateYaw(o.transform.position() - bo.transform.position(), -bo.transform.yaw());
      offset.Set(ToB2(d), YawToAngle(o.transform.yaw() - bo.transform.yaw()));
      s.syncedVersion = ChainVersion(o, &bo);
    }
    bs.massDirty = true;
  } else {
    Vec3 pos = o.transform.position();
    float yaw = o.transform.yaw();
    if (!Finite(pos) || !std::isfinite(yaw)) {
      Log::Warning("Collider on " + o.Path() + " has no valid pose; placing it at the origin");
      pos = {};
      yaw = 0;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(pos);
    def.angle = YawToAngle(yaw);
    s.ownBody = world.CreateBody(&def);
    body = s.ownBody;
    s.syncedVersion = o.transform.chainStamp();
  }

  const Vec2 scale = WorldScale(o);
  s.scaleStamp = o.transform.chainStamp();
  const Vec3 center = Finite(c.center) ? c.center : Vec3{};
  const b2Vec2 localCenter = b2Mul(offset, b2Vec2(center.x * scale.x, center.z * scale.y));
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (kind == ShapeKind::Box) {
    const auto& bc = static_cast<const BoxCollider&>(c);
    const float hx = Extent(bc.size.x, scale.x, c) / 2, hz = Extent(bc.size.z, scale.y, c) / 2;
    const float corner = std::isfinite(bc.cornerRadius)
                             ? std::clamp(bc.cornerRadius * std::max(scale.x, scale.y), 0.0f, 0.9f * std::min(hx, hz))
                             : 0.0f;
    if (corner > b2_linearSlop) {
      // Box2D's contacts take their normal from a polygon's faces, so the corners are cut at
      // 45 degrees: a body that meets one is pushed off along the cut and slides round.
      const b2Vec2 local[8] = {{-hx + corner, -hz}, {hx - corner, -hz}, {hx, -hz + corner}, {hx, hz - corner},
                               {hx - corner, hz},   {-hx + corner, hz}, {-hx, hz - corner}, {-hx, -hz + corner}};
      const b2Transform place(localCenter, b2Rot(offset.q.GetAngle()));
      b2Vec2 points[8];
      for (int i = 0; i < 8; ++i) points[i] = b2Mul(place, local[i]);
      box.Set(points, 8);
    } else {
      box.SetAsBox(hx, hz, localCenter, offset.q.GetAngle());
    }
    def.shape = &box;
    s.size = bc.size;
    s.radius = bc.cornerRadius;  // a box's rounding, so that changing it rebuilds the fixture
  } else {
    const auto& cc = static_cast<const CircleCollider&>(c);
    circle.m_p = localCenter;
    circle.m_radius = Extent(cc.radius, std::max(scale.x, scale.y), c);
    def.shape = &circle;
    s.radius = cc.radius;
  }
  def.isSensor = c.isTrigger;
  def.friction = Clamped(c.friction, 0);
  def.restitution = Clamped(c.bounciness, 0);
  def.density = 0;  // ApplyMass shares the body's mass out
  def.filter = MakeFilter(UsableLayer(c));
  def.userData.pointer = i + 1;
  s.fixture = body->CreateFixture(&def);
  c.fixture = s.fixture;
  s.bodySlot = bodySlot;
  s.bodyObject = bodySlot >= 0 ? &bodies[static_cast<std::size_t>(bodySlot)].rigidbody->gameObject() : nullptr;
  s.isTrigger = c.isTrigger;
  s.center = c.center;
  s.scaleX = scale.x;
  s.scaleZ = scale.y;
  s.layer = o.layer;
  s.friction = c.friction;
  s.bounciness = c.bounciness;
  s.filterGeneration = physics_detail::LayerTableGeneration();
  stillSensorsDirty = true;
  ++layoutGeneration;
}

void PhysicsWorldImpl::DestroyFixture(std::uint32_t i) {
  ColliderSlot& s = colliders[i];
  if (s.fixture) {
    b2Fixture* f = s.fixture;
    s.fixture = nullptr;
    if (Collider* c = s.collider.Get(); c && c->fixture == f) c->fixture = nullptr;
    // Box2D ends the fixture's contacts here; EndContact keeps pairs of colliders that stay.
    f->GetBody()->DestroyFixture(f);
    if (s.bodySlot >= 0) bodies[static_cast<std::size_t>(s.bodySlot)].massDirty = true;
    stillSensorsDirty = true;
    ++layoutGeneration;
  }
  if (s.ownBody) {
    world.DestroyBody(s.ownBody);
    s.ownBody = nullptr;
  }
  s.bodySlot = -1;
  s.bodyObject = nullptr;
}

bool PhysicsWorldImpl::ScaleChanged(const ColliderSlot& s, const Collider& c) const {
  const Vec2 scale = WorldScale(c.gameObject());
  return !Same(scale.x, s.scaleX) || !Same(scale.y, s.scaleZ);
}

bool PhysicsWorldImpl::ShapeChanged(const ColliderSlot& s, const Collider& c) const {
  if (!Same(c.center, s.center)) return true;
  if (ScaleChanged(s, c)) return true;
  if (s.kind == ShapeKind::Box) {
    const auto& bc = static_cast<const BoxCollider&>(c);
    return !Same(bc.size.x, s.size.x) || !Same(bc.size.z, s.size.z) || !Same(bc.cornerRadius, s.radius);
  }
  if (s.kind == ShapeKind::Circle) return !Same(static_cast<const CircleCollider&>(c).radius, s.radius);
  return false;
}

void PhysicsWorldImpl::UpdateFixtureSettings(ColliderSlot& s, const Collider& c) {
  const int layer = c.gameObject().layer;
  const std::uint64_t generation = physics_detail::LayerTableGeneration();
  if (layer != s.layer || generation != s.filterGeneration) {
    // Refilters: contacts the new filter forbids end (with an exit) at the next Box2D step.
    s.fixture->SetFilterData(MakeFilter(UsableLayer(c)));
    s.layer = layer;
    s.filterGeneration = generation;
  }
  if (!Same(c.friction, s.friction)) {
    s.fixture->SetFriction(Clamped(c.friction, 0));
    s.friction = c.friction;
  }
  if (!Same(c.bounciness, s.bounciness)) {
    s.fixture->SetRestitution(Clamped(c.bounciness, 0));
    s.bounciness = c.bounciness;
  }
}

}  // namespace engine
