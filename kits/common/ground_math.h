#pragma once
// Ground-plane helpers shared by the kits: headings as yaw degrees (clockwise seen from above,
// 0 = +z), flat vectors, and the segment-against-box test the autopilot uses to see past buildings.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace kits {

inline engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
inline float Dot2(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.z * b.z; }
inline float Length2(engine::Vec3 v) { return engine::GroundLength(v.x, v.z); }
inline engine::Vec3 Normalized2(engine::Vec3 v) {
  const float l = Length2(v);
  return l > 1e-6f ? engine::Vec3{v.x / l, 0, v.z / l} : engine::Vec3{};
}
// The unit vector a yaw points along, and the one to its right.
inline engine::Vec3 HeadingVector(float yawDegrees) {
  const float r = yawDegrees * engine::kDegToRad;
  return {std::sin(r), 0, std::cos(r)};
}
inline engine::Vec3 RightOf(engine::Vec3 dir) { return {dir.z, 0, -dir.x}; }
inline float YawOf(engine::Vec3 dir) { return std::atan2(dir.x, dir.z) * engine::kRadToDeg; }
// The turn from one heading to another in (-180, 180]; positive turns clockwise (to the right).
inline float DeltaAngle(float fromDegrees, float toDegrees) {
  float d = std::fmod(toDegrees - fromDegrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
inline engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

// A box standing on the ground: centre, half extents along its own x and z, and its yaw.
struct GroundBox {
  engine::Vec3 centre;
  float halfX = 0.5f, halfZ = 0.5f;
  float yaw = 0;
};

// Whether the segment a-b passes through `box` grown by `margin` on every side.
bool SegmentHitsBox(engine::Vec3 a, engine::Vec3 b, const GroundBox& box, float margin = 0);
bool PointInBox(engine::Vec3 p, const GroundBox& box, float margin = 0);

}  // namespace kits
