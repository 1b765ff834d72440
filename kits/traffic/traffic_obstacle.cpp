#include "kits/traffic/traffic_obstacle.h"

#include <algorithm>
#include <cmath>

#include "kits/common/ground_math.h"

namespace kits {

namespace {
// Half the extent of a footprint measured along `axis`.
float Extent(const TrafficObstacle& o, engine::Vec3 axis) {
  return std::abs(Dot2(o.forward, axis)) * o.halfLength + std::abs(Dot2(RightOf(o.forward), axis)) * o.halfWidth;
}
}  // namespace

float FreeDistance(const TrafficObstacle& self, engine::Vec3 direction, const std::vector<TrafficObstacle>& others,
                   float range, float margin) {
  const engine::Vec3 across = RightOf(direction);
  // `self` is about to travel along `direction`, so it is measured as if lined up with it: a car
  // half-way round a corner still only needs its own width of road.
  const float myAlong = self.halfLength;
  const float myAcross = self.halfWidth;
  float free = range;
  for (const TrafficObstacle& o : others) {
    if (o.owner && o.owner == self.owner) continue;
    const engine::Vec3 rel = Flat(o.centre - self.centre);
    const float reach = range + myAlong + o.halfLength + o.halfWidth;
    if (std::abs(rel.x) > reach || std::abs(rel.z) > reach) continue;
    const float ahead = Dot2(rel, direction);
    if (ahead <= 0) continue;
    if (std::abs(Dot2(rel, across)) >= myAcross + Extent(o, across) + margin) continue;
    free = std::min(free, ahead - myAlong - Extent(o, direction));
  }
  return free;
}

void ObstaclesNear(engine::Vec3 at, float reach, const std::vector<TrafficObstacle>& all,
                   std::vector<TrafficObstacle>& out) {
  out.clear();
  for (const TrafficObstacle& o : all) {
    const engine::Vec3 rel = Flat(o.centre - at);
    const float within = reach + o.halfLength + o.halfWidth;
    if (std::abs(rel.x) <= within && std::abs(rel.z) <= within) out.push_back(o);
  }
}

bool JunctionClaims::Claim(int node, const void* car) {
  if (node < 0) return false;
  if (static_cast<std::size_t>(node) >= owners_.size()) owners_.resize(static_cast<std::size_t>(node) + 1, nullptr);
  const void*& owner = owners_[static_cast<std::size_t>(node)];
  if (owner && owner != car) return false;
  owner = car;
  return true;
}

void JunctionClaims::Release(int node, const void* car) {
  if (node >= 0 && static_cast<std::size_t>(node) < owners_.size() && owners_[static_cast<std::size_t>(node)] == car)
    owners_[static_cast<std::size_t>(node)] = nullptr;
}

void JunctionClaims::ReleaseAll(const void* car) {
  for (const void*& owner : owners_)
    if (owner == car) owner = nullptr;
}

const void* JunctionClaims::Owner(int node) const {
  return node >= 0 && static_cast<std::size_t>(node) < owners_.size() ? owners_[static_cast<std::size_t>(node)] : nullptr;
}

float DistanceTo(engine::Vec3 point, const TrafficObstacle& o) {
  const engine::Vec3 d = Flat(point - o.centre);
  const float along = std::max(0.0f, std::abs(Dot2(d, o.forward)) - o.halfLength);
  const float across = std::max(0.0f, std::abs(Dot2(d, RightOf(o.forward))) - o.halfWidth);
  return engine::GroundLength(along, across);
}

bool FootprintsOverlap(const TrafficObstacle& a, const TrafficObstacle& b, float slack) {
  const engine::Vec3 d = Flat(b.centre - a.centre);
  const float reach = a.halfLength + a.halfWidth + b.halfLength + b.halfWidth;
  if (std::abs(d.x) > reach || std::abs(d.z) > reach) return false;
  const TrafficObstacle sa{a.centre, a.forward, a.halfLength - slack, a.halfWidth - slack, nullptr};
  const TrafficObstacle sb{b.centre, b.forward, b.halfLength - slack, b.halfWidth - slack, nullptr};
  for (const engine::Vec3& axis : {a.forward, RightOf(a.forward), b.forward, RightOf(b.forward)})
    if (std::abs(Dot2(d, axis)) >= Extent(sa, axis) + Extent(sb, axis)) return false;
  return true;
}

}  // namespace kits
