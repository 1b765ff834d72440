#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// The cosine and sine a yaw in degrees turns by.
struct Turn {
  float c, s;
};

Turn TurnOf(float degrees) {
  const float r = degrees * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

Vec3 Rotated(Vec3 v, Turn t) { return {v.x * t.c + v.z * t.s, v.y, -v.x * t.s + v.z * t.c}; }

// Numbers the refreshes of world values, so that a chain stamp read twice differs exactly when a
// change up the chain came in between.
std::uint64_t lastStamp = 0;

}  // namespace

Vec3 RotateYaw(Vec3 v, float degrees) { return Rotated(v, TurnOf(degrees)); }

int Transform::childCount() const { return owner_.ChildCount(); }
Transform& Transform::GetChild(int index) const { return owner_.Child(index)->transform; }

void Transform::MarkOutOfDate() {
  worldCurrent_ = false;
  turnCurrent_ = false;
  for (auto& child : owner_.children()) {
    Transform& t = child->transform;
    if (t.worldCurrent_) {
      t.MarkOutOfDate();
      continue;
    }
#if ENGINE_CHECKS_ON
    for (auto& grandchild : child->children())
      ENGINE_ASSERT(!grandchild->transform.worldCurrent_, "a transform is current under an out-of-date parent");
#endif
  }
}

void Transform::Refresh() const {
  // Each level adds its offset, scaled by its parent and turned by the parent's world yaw, to the
  // parent's world position; the world angles add up from the root down.
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldEuler_ = localEuler_;
  } else {
    const Transform& p = *parent_;
    const Vec3 offset = p.TurnedByWorldYaw(localPosition_ * p.localScale_);
    worldPosition_ = p.worldPosition_ + offset;
    worldEuler_ = p.worldEuler_ + localEuler_;
  }
  ENGINE_ASSERT(!turnCurrent_, "the world yaw's turn outlived the world values it was taken from");
  worldCurrent_ = true;
  stamp_ = ++lastStamp;
}

void Transform::RefreshTurn() const {
  ENGINE_ASSERT(worldCurrent_, "the world yaw's turn is taken from out-of-date world values");
  const Turn t = TurnOf(worldEuler_.y);
  worldCos_ = t.c;
  worldSin_ = t.s;
  turnCurrent_ = true;
}

Vec3 Transform::TurnedByWorldYaw(Vec3 v) const {
  if (!worldCurrent_) Refresh();
  if (!turnCurrent_) RefreshTurn();
  return Rotated(v, {worldCos_, worldSin_});
}

bool Transform::ParentCurrent() const {
  const GameObject* up = owner_.parent();
  return parent_ == (up ? &up->transform : nullptr) && (!parent_ || parent_->worldCurrent_);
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

void Transform::SetEulerAngles(Vec3 world) {
  const Transform* p = parent();
  SetLocalEulerAngles(p ? world - p->eulerAngles() : world);
}

void Transform::SetYaw(float degrees) {
  Vec3 e = eulerAngles();
  e.y = degrees;
  SetEulerAngles(e);
}

Vec3 Transform::forward() const { return TurnedByWorldYaw({0, 0, 1}); }
Vec3 Transform::right() const { return TurnedByWorldYaw({1, 0, 0}); }

void Transform::LookAt(Vec3 target) {
  const Vec3 d = target - position();
  if (d.x == 0 && d.z == 0) return;
  SetYaw(std::atan2(d.x, d.z) * kRadToDeg);
}

}  // namespace engine
