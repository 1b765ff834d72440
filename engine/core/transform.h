#pragma once
// Position, rotation (Euler angles in degrees) and scale of a game object, relative to its parent.
// The game is top-down: the ground is the x/z plane, y is up, and yaw (rotation about y) is the
// only angle that composes with the parent's when world values are computed.
// World values are kept once computed and marked out of date, with everything below, when a
// local value changes; an object's parent is fixed for its lifetime (GameObject), so that and the
// local setters are all that can change a chain.
#include <cstdint>

#include "engine/core/engine_assert.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  // `parent` is the transform of the owner's parent (null for a root), fixed for the owner's life.
  Transform(GameObject& owner, Transform* parent) : owner_(owner), parent_(parent) {}

  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    Changed();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }

  Vec3 position() const {
    if (!parent_) return localPosition_;
    if (!worldCurrent_) Refresh();
    ENGINE_ASSERT(ParentCurrent(), "a transform is current under an out-of-date parent, or not under its owner's");
    return worldPosition_;
  }
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const {
    if (!parent_) return localEuler_;
    if (!worldCurrent_) Refresh();
    ENGINE_ASSERT(ParentCurrent(), "a transform is current under an out-of-date parent, or not under its owner's");
    return worldEuler_;
  }
  void SetEulerAngles(Vec3 world);
  float yaw() const { return eulerAngles().y; }
  void SetYaw(float degrees);

  // Unit vectors on the ground plane for the world yaw: forward is +z at yaw 0, right is +x.
  Vec3 forward() const;
  Vec3 right() const;
  // Turns to face `target` about the world up axis.
  void LookAt(Vec3 target);

  Transform* parent() const { return parent_; }
  int childCount() const;
  Transform& GetChild(int index) const;
  GameObject& gameObject() const { return owner_; }

  // Bumped on every change, so that physics can tell a move made by game code.
  std::uint64_t version() const { return version_; }
  // Changes exactly when this transform or one above it changes (like the sum of version() up the
  // chain), without walking the chain; reading it brings the world values up to date.
  std::uint64_t chainStamp() const {
    if (!worldCurrent_) Refresh();
    return stamp_;
  }

 private:
  void Changed() {
    ++version_;
    // Out of date here means out of date below too, so there is nothing to mark.
    if (worldCurrent_) MarkOutOfDate();
  }
  void MarkOutOfDate();
  // Computes the world values from the parent's (brought up to date first) and the local ones.
  void Refresh() const;
  // Brings worldCos_ / worldSin_ up to date; the world values must be current.
  void RefreshTurn() const;
  // `v` turned by the world yaw, as RotateYaw turns it, from the kept turn (brought up to date).
  Vec3 TurnedByWorldYaw(Vec3 v) const;
  bool ParentCurrent() const;

  GameObject& owner_;
  Transform* const parent_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;

  // Kept world values; when worldCurrent_ is false, it is false for every transform below too.
  mutable bool worldCurrent_ = false;
  mutable bool turnCurrent_ = false;  // worldCos_ / worldSin_ are those of worldEuler_.y
  mutable Vec3 worldPosition_{};
  mutable Vec3 worldEuler_{};
  mutable float worldCos_ = 1, worldSin_ = 0;  // what RotateYaw turns by for the world yaw
  mutable std::uint64_t stamp_ = 0;
};

// Rotates a ground vector by a yaw in degrees (clockwise seen from above, like the transforms).
Vec3 RotateYaw(Vec3 v, float degrees);

}  // namespace engine
