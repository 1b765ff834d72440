#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

Vec3 RotateYaw(Vec3 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Transform* Transform::parent() const {
  auto* p = owner_.parent();
  return p ? &p->transform : nullptr;
}

int Transform::childCount() const { return owner_.ChildCount(); }
Transform& Transform::GetChild(int index) const { return owner_.Child(index)->transform; }

Vec3 Transform::position() const {
  // Each level adds its offset, scaled by its parent and turned by the parent's world yaw, to the
  // parent's world position. The chain is walked once from the root down, carrying the yaw as it
  // sums, rather than asking every parent for its position and its yaw up the chain again.
  if (!owner_.parent()) return localPosition_;
  constexpr int kMaxWalked = 16;
  const Transform* chain[kMaxWalked];
  int depth = 0;
  for (const GameObject* o = &owner_; o; o = o->parent()) {
    if (depth == kMaxWalked) return SlowPosition();
    chain[depth++] = &o->transform;
  }
  const Transform* above = chain[depth - 1];
  Vec3 world = above->localPosition_;
  float yaw = above->localEuler_.y;
  for (int i = depth - 2; i >= 0; --i) {
    const Transform* t = chain[i];
    world = world + RotateYaw(t->localPosition_ * above->localScale_, yaw);
    yaw = yaw + t->localEuler_.y;
    above = t;
  }
  return world;
}

Vec3 Transform::SlowPosition() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  return p->position() + RotateYaw(localPosition_ * p->localScale_, p->yaw());
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vec3 local = RotateYaw(world - p->position(), -p->yaw());
  const Vec3 s = p->localScale_;
  SetLocalPosition({s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

Vec3 Transform::eulerAngles() const {
  const Transform* p = parent();
  return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::SetEulerAngles(Vec3 world) {
  const Transform* p = parent();
  SetLocalEulerAngles(p ? world - p->eulerAngles() : world);
}

void Transform::SetYaw(float degrees) {
  Vec3 e = eulerAngles();
  e.y = degrees;
  SetEulerAngles(e);
}

Vec3 Transform::forward() const { return RotateYaw({0, 0, 1}, yaw()); }
Vec3 Transform::right() const { return RotateYaw({1, 0, 0}, yaw()); }

void Transform::LookAt(Vec3 target) {
  const Vec3 d = target - position();
  if (d.x == 0 && d.z == 0) return;
  SetYaw(std::atan2(d.x, d.z) * kRadToDeg);
}

}  // namespace engine
