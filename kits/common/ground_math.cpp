#include "kits/common/ground_math.h"

#include <cmath>

namespace kits {

namespace {
// What PointInBox's quick test allows for rounding: a share and a little distance.
constexpr float kRoundingScale = 1.01f;
constexpr float kRoundingPad = 0.01f;

// Into the box's own frame, where it is axis aligned around the origin.
engine::Vec3 ToBoxFrame(engine::Vec3 p, const GroundBox& box) {
  const engine::Vec3 d = p - box.centre;
  const engine::Vec3 fwd = HeadingVector(box.yaw);
  const engine::Vec3 right = RightOf(fwd);
  return {Dot2(d, right), 0, Dot2(d, fwd)};
}
}  // namespace

bool PointInBox(engine::Vec3 p, const GroundBox& box, float margin) {
  // However the box is turned, no point of it is further off its centre along either ground
  // axis than its two half sides together; most boxes are ruled out so, before any turning.
  const float reach = (box.halfX + box.halfZ + 2 * margin) * kRoundingScale + kRoundingPad;
  if (std::abs(p.x - box.centre.x) > reach || std::abs(p.z - box.centre.z) > reach) return false;
  const engine::Vec3 q = ToBoxFrame(p, box);
  return std::abs(q.x) <= box.halfX + margin && std::abs(q.z) <= box.halfZ + margin;
}

bool SegmentHitsBox(engine::Vec3 a, engine::Vec3 b, const GroundBox& box, float margin) {
  const engine::Vec3 p = ToBoxFrame(a, box);
  const engine::Vec3 q = ToBoxFrame(b, box);
  const float hx = box.halfX + margin, hz = box.halfZ + margin;
  // Slab clipping of the parameter range [0, 1] against both axes.
  float t0 = 0, t1 = 1;
  const float origin[2] = {p.x, p.z};
  const float delta[2] = {q.x - p.x, q.z - p.z};
  const float half[2] = {hx, hz};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(delta[axis]) < 1e-9f) {
      if (std::abs(origin[axis]) > half[axis]) return false;
      continue;
    }
    float ta = (-half[axis] - origin[axis]) / delta[axis];
    float tb = (half[axis] - origin[axis]) / delta[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace kits
