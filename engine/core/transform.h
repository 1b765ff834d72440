#pragma once
// Position, rotation (Euler angles in degrees) and scale of a game object, relative to its parent.
// The game is top-down: the ground is the x/z plane, y is up, and yaw (rotation about y) is the
// only angle that composes with the parent's when world values are computed.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; ++version_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; ++version_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; ++version_; }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  float yaw() const { return eulerAngles().y; }
  void SetYaw(float degrees);

  // Unit vectors on the ground plane for the world yaw: forward is +z at yaw 0, right is +x.
  Vec3 forward() const;
  Vec3 right() const;
  // Turns to face `target` about the world up axis.
  void LookAt(Vec3 target);

  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  GameObject& gameObject() const { return owner_; }

  // Bumped on every change, so that physics can tell a move made by game code.
  std::uint64_t version() const { return version_; }

 private:
  // position() up a chain deeper than it walks at once.
  Vec3 SlowPosition() const;

  GameObject& owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
};

// Rotates a ground vector by a yaw in degrees (clockwise seen from above, like the transforms).
Vec3 RotateYaw(Vec3 v, float degrees);

}  // namespace engine
